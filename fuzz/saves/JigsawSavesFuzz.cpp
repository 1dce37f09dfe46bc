// Feeds arbitrary bytes to the jigsaw save body reader of a 3 x 3 board, as plain bodies and,
// sealed under the player's key, through the container check. Checked against the layout read
// independently: a body is taken only when it is longer than its piece part; every record it
// gives names points on the board and has at least one piece; a refused body gives nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "foundation/ContainerKey.h"
#include "play/jigsaw/SaveBody.h"

namespace {

constexpr int kSide = 3;

bool OnBoard(const Globaldef::Point& p) {
    return p.x >= 0 && p.x < kSide && p.y >= 0 && p.y < kSide;
}

}  // namespace

std::vector<std::string> TessarionFuzzSeeds() {
    std::vector<Jigsaw::PiecePlace> places(9);
    Jigsaw::JigsawConnectInfo pair;
    pair.SetFather({1, 0});
    pair.AddChild({2, 0});
    const std::vector<unsigned char> body = Jigsaw::SaveBody::Compose(kSide, places, {pair});
    return {std::string(body.begin(), body.end()), std::string(12 * 9 + 5, '\0')};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1 << 16)) return 0;
    const std::vector<unsigned char> body(data, data + size);
    Jigsaw::SavedBoard board;
    const char* problem = Jigsaw::SaveBody::Read(body, kSide, board);
    if (size <= 12 * 9) FUZZ_CHECK(problem != nullptr);
    if (problem) {
        FUZZ_CHECK(board.places.empty() && board.groups.empty());
    } else {
        FUZZ_CHECK(board.places.size() == 9);
        for (const Jigsaw::JigsawConnectInfo& group : board.groups) {
            FUZZ_CHECK(OnBoard(group.GetFather()));
            for (const Globaldef::Point& child : group.GetChildren()) FUZZ_CHECK(OnBoard(child));
        }
    }

    SaveDataHead own;
    own.pieces = kSide;
    own.picture = 1;
    std::vector<unsigned char> sealed =
        Crypt::SealContainer(SaveFile::Compose(own, body), Crypt::UserKey("fuzz-user"));
    if (!sealed.empty()) {
        const bool taken = Jigsaw::SaveBody::Open(sealed, "fuzz-user", own) == nullptr;
        FUZZ_CHECK(taken == (size > 12 * 9));
    }
    return 0;
}
