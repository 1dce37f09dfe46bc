// Runs a libFuzzer harness without libFuzzer: over files named on the command line, or over
// a deterministic generated set (random bytes from a fixed seed, valid containers under both
// keys, and mutations of them). `--write-corpus DIR` writes that set as a seed corpus.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "FuzzSeeds.h"
#include "foundation/Container.h"
#include "foundation/ContainerKey.h"
#include "foundation/Crypt.h"

// Defined by the harness that is linked with this driver.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Weak and without a definition here, so its address is null when the harness has no initializer;
// main tests for that before calling.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

__attribute__((weak)) std::vector<std::string> TessarionFuzzSeeds() { return {}; }

namespace {

using Bytes = std::vector<unsigned char>;

// The container key, a user key, and the key of the empty user id.
Bytes KeyOf(int which) {
    if (which == 0) return Bytes(Crypt::ContainerKey().begin(), Crypt::ContainerKey().end());
    return Crypt::UserKey(which == 1 ? "fuzz-user" : "");
}

Bytes Seal(const Bytes& payload, int which) { return Crypt::SealContainer(payload, KeyOf(which)); }

// A container with one byte of its plain form replaced, enciphered again: reaches the
// trailer and checksum checks rather than failing on the length.
Bytes WithPlainByte(const Bytes& container, int which, std::size_t at, unsigned char value) {
    // The container must be whole blocks and longer than at; the callers pass only freshly sealed
    // ones. The raw block calls skip the checks that opening makes, so the length stays the same
    // and only the chosen plain byte differs.
    Crypt::bf codec;
    const Bytes key = KeyOf(which);
    codec.SetKey(key.data(), static_cast<unsigned>(key.size()));
    Bytes plain = container;
    codec.DecryptData(plain.data(), static_cast<unsigned>(plain.size()));
    plain[at] = value;
    codec.EncryptData(plain.data(), static_cast<unsigned>(plain.size()));
    return plain;
}

// Everything is drawn from one generator in sequence, so an added draw or a changed length alters
// the random bytes that come after it.
std::vector<Bytes> Generate() {
    // The standard fixes the output of mt19937 but not that of its distributions, so raw draws
    // with a cast or a modulo keep the set the same across libraries.
    std::mt19937 gen(0x7E55A);
    auto random = [&gen](std::size_t n) {
        Bytes out(n);
        for (auto& b : out) b = static_cast<unsigned char>(gen());
        return out;
    };
    std::vector<Bytes> inputs;
    std::vector<std::size_t> lengths;
    // Covers each remainder modulo the eight-byte block, from no block up to six whole ones.
    for (std::size_t n = 0; n <= 48; ++n) lengths.push_back(n);
    for (std::size_t n : {63u, 64u, 65u, 255u, 256u, 1000u, 4096u, 65536u}) lengths.push_back(n);
    for (std::size_t n : lengths) inputs.push_back(random(n));

    std::vector<Bytes> payloads;
    for (std::size_t n : {0u, 1u, 5u, 6u, 8u, 13u, 14u, 16u, 40u, 300u})
        payloads.push_back(random(n));
    // Seeds go in twice: as payloads to be sealed for the container decoder, and bare for
    // harnesses that read plain input.
    for (const std::string& seed : TessarionFuzzSeeds()) {
        payloads.emplace_back(seed.begin(), seed.end());
        inputs.emplace_back(seed.begin(), seed.end());
    }
    for (const Bytes& payload : payloads) {
        // Each payload and key gives 15 inputs: 1 sealed, 4 with a flipped bit, 3 cut, 1
        // lengthened and 6 with a patched plain byte. The ten random payloads alone make 450.
        for (int which = 0; which < 3; ++which) {
            const Bytes sealed = Seal(payload, which);
            inputs.push_back(sealed);
            for (int flip = 0; flip < 4; ++flip) {
                Bytes damaged = sealed;
                // Picks one bit of the whole container: bit 13 is byte 1, mask 0x20. A sealed
                // container is never empty, so the modulo has a nonzero divisor.
                const std::size_t bit = gen() % (damaged.size() * 8);
                damaged[bit / 8] ^= static_cast<unsigned char>(1u << (bit % 8));
                inputs.push_back(damaged);
            }
            // Cutting 1 or 7 bytes breaks the block length, while cutting 8 keeps it valid, so the
            // refusal has to come from the contents.
            for (std::size_t cut : {1u, 7u, 8u}) {
                if (cut <= sealed.size())
                    inputs.emplace_back(sealed.begin(), sealed.end() - static_cast<long>(cut));
            }
            Bytes longer = sealed;
            // One whole extra block, so the length check alone cannot refuse it.
            longer.insert(longer.end(), 8, 0);
            inputs.push_back(longer);
            for (unsigned char trailer : {6, 7, 8, 0x80, 0xFF}) {
                inputs.push_back(WithPlainByte(sealed, which, sealed.size() - 1, trailer));
            }
            // Index payload.size() is the first plain byte after the payload; it is in range
            // because a container is longer than what it holds.
            inputs.push_back(WithPlainByte(sealed, which, payload.size(),
                                           static_cast<unsigned char>(~sealed[payload.size()])));
        }
    }
    return inputs;
}

// False means the file did not open; an empty file succeeds and gives no bytes.
bool ReadFile(const std::string& path, Bytes& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The harness's return value is dropped, as it carries no verdict. An empty vector may pass a null
// pointer with size 0, so a harness must look at the size before reading.
int Run(const Bytes& input) { return LLVMFuzzerTestOneInput(input.data(), input.size()); }

// Returns how many paths could not be read, summed through subfolders; it says nothing about what
// the harness found.
int RunPath(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
        return 1;
    }
    if (S_ISDIR(st.st_mode)) {
        DIR* dir = ::opendir(path.c_str());
        if (dir == nullptr) return 1;
        int failures = 0;
        while (dirent* entry = ::readdir(dir)) {
            // Skips "." and "..", which would recurse without end, and hidden files as well.
            if (entry->d_name[0] == '.') continue;
            failures += RunPath(path + "/" + entry->d_name);
        }
        ::closedir(dir);
        return failures;
    }
    Bytes input;
    if (!ReadFile(path, input)) {
        std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
        return 1;
    }
    Run(input);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Runs before any seed is built or input replayed, so limits and log handlers set by the
    // harness already apply to both.
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    if (argc == 3 && std::strcmp(argv[1], "--write-corpus") == 0) {
        const std::vector<Bytes> inputs = Generate();
        ::mkdir(argv[2], 0755);
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            // Numbered in generation order: seed-0 is the empty input and seed-48 holds 48 random
            // bytes.
            const std::string path = std::string(argv[2]) + "/seed-" + std::to_string(i);
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(inputs[i].data()),
                      static_cast<std::streamsize>(inputs[i].size()));
            // A failed open also sets the stream's error state, so this covers a missing folder as
            // well as a failed write.
            if (!out) {
                std::fprintf(stderr, "replay: cannot write %s\n", path.c_str());
                return 1;
            }
        }
        std::printf("replay: wrote %zu inputs to %s\n", inputs.size(), argv[2]);
        return 0;
    }
    if (argc > 1) {
        int failures = 0;
        for (int i = 1; i < argc; ++i) failures += RunPath(argv[i]);
        // Reduced to 0 or 1 because an exit status keeps only eight bits, and 256 failures would
        // read as success.
        return failures == 0 ? 0 : 1;
    }
    const std::vector<Bytes> inputs = Generate();
    for (const Bytes& input : inputs) Run(input);
    std::printf("replay: %zu generated inputs ran cleanly\n", inputs.size());
    return 0;
}
