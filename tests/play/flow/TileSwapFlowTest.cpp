// Tile-swap games played through the headless host: started the way the level settings
// start them, driven by the host's touches and `autoplay`, left, resumed and finished.
// One game per test: each test runs in a process of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "FlowFixture.h"
#include "SceneProbe.h"
#include "foundation/ContainerKey.h"
#include "foundation/LittleEndian.h"
#include "pictures/Image.h"
#include "plat/graph/Director.h"
#include "plat/graph/Sprite.h"
#include "plat/system/FileUtils.h"
#include "play/mode1/PlayScene.h"
#include "shell/SceneMgr.h"
#include "state/GPuzzlesData.h"
#include "ui/Toast.h"
#include "ui/Tween.h"

namespace {

// A node's content rectangle in scene points.
plat::Rect WorldBounds(const plat::Node* node) {
    const plat::Size size = node->getContentSize();
    return node->nodeToWorldTransform().applyToRect(plat::Rect(0, 0, size.width, size.height));
}

using plat::Point;

struct Game : playtest::FlowGame<Mode1::CPlayScene, PlayMode::TileSwap> {
    using FlowGame::FlowGame;
    std::vector<int> Ids() const {
        return playtest::CellValues(Scene()->GetPieceMgr(), &Mode1::Piece::id);
    }
    // The ids stored in a save file and its seconds; false when it does not open.
    bool ReadSave(const std::string& path, std::vector<int>& ids, int& seconds) const {
        std::vector<unsigned char> bytes = ReadBytes(path);
        if (!Crypt::OpenContainer(bytes, Crypt::UserKey(host.options().user))) return false;
        if (bytes.size() < 24) return false;
        seconds = int(fund::LoadLe32(&bytes[20]));
        ids.clear();
        for (std::size_t at = 24; at + 4 <= bytes.size(); at += 4) {
            ids.push_back(int(fund::LoadLe32(&bytes[at])));
        }
        return true;
    }
    int Audio(const std::string& what) const {
        int n = 0;
        for (const std::string& e : host.audioEvents()) n += e.find(what) != std::string::npos;
        return n;
    }
};

// The bytes of the record file that empty records would write.
std::string EmptyRecordFile() {
    auto empty = std::make_unique<CGPuzzlesData>("");
    std::ostringstream out(std::ios::binary);
    empty->WriteTo(out);
    return out.str();
}

TEST(TileSwapFlow, AutoplayWinsAFirstGameRecordsItAndSavesThePicture) {
    Game game;
    game.Start(4, 3);
    ASSERT_NE(game.Scene(), nullptr);
    game.host.background();
    game.host.foreground();
    ASSERT_TRUE(std::filesystem::exists(game.SaveFile(4, 3))) << "saved at the background";

    game.Autoplay();
    Mode1::CPlayScene* scene = game.Scene();
    ASSERT_TRUE(scene->GetPieceMgr().Win());
    EXPECT_FALSE(std::filesystem::exists(game.SaveFile(4, 3)));
    EXPECT_TRUE(playtest::ShowsFrame(scene, "GreatJob"));
    EXPECT_TRUE(playtest::ShowsFrame(scene, "NewRecord"));
    EXPECT_EQ(game.Audio("effect play victory.mp3"), 1);
    EXPECT_TRUE(game.Sent(
        "@analytics_event@",
        "play1,builtin_3_4," + std::string(CPlaySceneBase::do_sprintf2(scene->GetSeconds()))));

    // Only the played entry (mode 1, picture 3, size index 1) and the next picture changed.
    std::string expected = EmptyRecordFile();
    auto* block = reinterpret_cast<unsigned char*>(&expected[12 + CPuzzleData::kBytes]);
    fund::StoreLe32(block, 4);
    fund::StoreLe32(block + 4 + (2 * 16 + 1) * 8, std::uint32_t(scene->GetMoves()));
    fund::StoreLe32(block + 8 + (2 * 16 + 1) * 8, std::uint32_t(scene->GetSeconds()));
    const std::vector<unsigned char> records = ReadBytes(game.SelfDir() + "builtin/save.dat");
    ASSERT_EQ(records.size(), 131100u);
    EXPECT_TRUE(std::string(records.begin(), records.end()) == expected);
    EXPECT_GT(scene->GetMoves(), 0);

    // "Save" writes the plain picture and says so in a toast inside the frame that names the
    // picture from the game's folder; a second try that cannot write says that instead.
    game.host.tap(Point(75, 67));
    const std::string image = game.SelfDir() + "Images/3.jpg";
    std::vector<unsigned char> picture =
        plat::FileUtils::getFileData(plat::FileUtils::fullPathForFilename("builtin/3.jpg.cpt"));
    ASSERT_TRUE(Crypt::OpenContainer(picture, Crypt::ContainerKey()));
    EXPECT_EQ(ReadBytes(image), picture);
    const CToast* toast = playtest::ToastOf(scene);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->GetText(), "Saved to Images/3.jpg");
    EXPECT_EQ(toast->getOpacity(), 255);
    const plat::Rect frame = WorldBounds(scene->GetFrame());
    for (const plat::Node* part : toast->getChildren()) {
        const plat::Rect r = WorldBounds(part);
        EXPECT_TRUE(r.minX() >= frame.minX() && r.maxX() <= frame.maxX() &&
                    r.minY() >= frame.minY() && r.maxY() <= frame.maxY())
            << r.minX() << "," << r.minY() << " - " << r.maxX() << "," << r.maxY();
    }
    std::filesystem::remove(image);
    std::filesystem::create_directory(image);
    // It fades out after a moment; a second try brings it back.
    game.host.stepFrames(int((CToast::kHoldSeconds + Tween::kFadeSeconds) * 60) + 2);
    EXPECT_EQ(toast->getOpacity(), 0);
    game.host.tap(Point(75, 67));
    EXPECT_EQ(playtest::ToastOf(scene), toast) << "one toast, its text replaced";
    EXPECT_EQ(toast->GetText(), "Couldn't save Images/3.jpg");
    EXPECT_EQ(toast->getOpacity(), 255);

    // "Next" clicks and goes to the level settings (code 3).
    const int clicks = game.Audio("effect play click.wav");
    game.host.tap(Point(245, 67));
    EXPECT_EQ(game.Audio("effect play click.wav"), clicks + 1);
    game.host.stepFrames(1);
    EXPECT_EQ(game.host.runningSceneName(), "LevelsStandIn");
    EXPECT_TRUE(game.Sent("@analytics_page@", "level"));
}

TEST(TileSwapFlow, AWinWithoutRecordsLoadedSkipsThemAndStillFinishes) {
    Game game;
    game.StartWithoutRecords(3, 2);
    ASSERT_EQ(CGPuzzlesDataMgr::Instance()->GetPuzzleData(), nullptr);
    game.Autoplay();
    Mode1::CPlayScene* scene = game.Scene();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->GetPieceMgr().Win());
    EXPECT_TRUE(playtest::ShowsFrame(scene, "GreatJob"));
    EXPECT_FALSE(playtest::ShowsFrame(scene, "NewRecord"));
    EXPECT_FALSE(std::filesystem::exists(game.SelfDir() + "builtin/save.dat"));
    game.host.tap(Point(245, 67));
    game.host.stepFrames(1);
    EXPECT_EQ(game.host.runningSceneName(), "LevelsStandIn");
}

// A join limit means nothing to a tile game: it is refused and not a tile moves.
TEST(TileSwapFlow, AutoplayWithAJoinLimitIsRefused) {
    Game game;
    game.Start(3, 1);
    Mode1::CPlayScene* scene = game.Scene();
    ASSERT_NE(scene, nullptr);
    std::vector<int> before;
    for (int k = 0; k < scene->GetPieceMgr().GetCount(); ++k) {
        before.push_back(scene->GetPieceMgr().GetCell(k)->id);
    }
    std::string error;
    EXPECT_FALSE(game.host.runScript("autoplay joins 2\n", error));
    EXPECT_EQ(
        error,
        "line 1: autoplay: only a jigsaw stops after a number of joins, not 'Mode1::CPlayScene'");
    for (int k = 0; k < scene->GetPieceMgr().GetCount(); ++k) {
        EXPECT_EQ(scene->GetPieceMgr().GetCell(k)->id, before[k]) << k;
    }
}

TEST(TileSwapFlow, LeavingAndStartingAgainResumesTheArrangementAndSecondsWithNoMoves) {
    Game game;
    game.Start(4, 5);
    game.host.drag(game.Cell(0), game.Cell(5), 5);
    game.host.drag(game.Cell(2), game.Cell(7), 5);
    ASSERT_EQ(game.Scene()->GetMoves(), 2);
    game.host.stepFrames(170);
    const std::vector<int> left = game.Ids();
    ASSERT_EQ(game.Scene()->GetSeconds(), 3);
    game.host.tap(Point(15, 465));
    game.host.stepFrames(1);
    ASSERT_EQ(game.host.runningSceneName(), "LevelsStandIn");
    ASSERT_TRUE(std::filesystem::exists(game.SaveFile(4, 5)));

    game.Start(4, 5);
    ASSERT_NE(game.Scene(), nullptr);
    EXPECT_EQ(game.Ids(), left);
    EXPECT_EQ(game.Scene()->GetSeconds(), 3);
    EXPECT_EQ(game.Scene()->GetMoves(), 0);

    // Another size of the same picture is another game.
    game.host.tap(Point(15, 465));
    game.host.stepFrames(1);
    game.Start(5, 5);
    EXPECT_EQ(game.Scene()->GetSeconds(), 0);
    EXPECT_EQ(game.Scene()->GetPieceMgr().GetCount(), 25);
}

TEST(TileSwapFlow, GoingToTheBackgroundSavesTheGameAndItGoesOnAfterwards) {
    Game game;
    game.Start(5, 1);
    game.host.drag(game.Cell(3), game.Cell(20), 5);
    game.host.stepFrames(130);
    game.host.background();
    std::vector<int> ids;
    int seconds = -1;
    ASSERT_TRUE(game.ReadSave(game.SaveFile(5, 1), ids, seconds));
    EXPECT_EQ(ids, game.Ids());
    EXPECT_EQ(seconds, 2);
    game.host.foreground();
    game.host.stepFrames(61);
    EXPECT_EQ(game.Scene()->GetSeconds(), 3);
    EXPECT_EQ(game.host.runningSceneQualifiedName(), "Mode1::CPlayScene");
}

TEST(TileSwapFlow, ModesWithoutAPlaySceneShowTheMainMenu) {
    Game game;
    for (int number : {7, -1}) {
        CGData::Instance()->SetMode(static_cast<PlayMode>(number));
        CSceneMgr::Instance()->OnSceneEnd(nullptr, SceneCode::Play, 0);
        game.host.stepFrames(1);
        EXPECT_EQ(game.host.runningSceneName(), "CMainScene") << number;
    }
    game.Start(3, 1);
    EXPECT_EQ(game.host.runningSceneQualifiedName(), "Mode1::CPlayScene");
    EXPECT_TRUE(game.Sent("@analytics_page@", "play1"));
}

}  // namespace
