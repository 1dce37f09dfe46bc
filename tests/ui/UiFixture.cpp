/*
 * Builds the environment each UI test runs in and drives it. SetUp makes a World, holding the
 * platform, game world, temporary folder and sound recorder, and TearDown destroys it. In between,
 * the helpers reach it through TheWorld and advance time by calling the director's main loop
 * themselves, so nothing depends on the real clock.
 */
#include "UiFixture.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "FileBytes.h"
#include "TempDir.h"
#include "plat/graph/Director.h"
#include "plat/graph/View.h"
#include "plat/input/KeyDispatcher.h"
#include "plat/input/TouchDispatcher.h"
#include "plat/media/AudioPlayer.h"
#include "plat/system/FileUtils.h"
#include "plat/system/Runtime.h"
#include "shell/Enviroment.h"
#include "shell/GameWorld.h"
#include "state/GOptions.h"

namespace uitest {

namespace {

// A platform and a game of the test's own, set up before anything reads the settings they
// fix, and a writable folder. Ending it ends the scene and everything else the test made.
struct World {
    // Members are destroyed in reverse order, so the game world ends while the platform still
    // exists.
    plat::Runtime platform;
    CGameWorld game;
    TempDir folder;
    // Borrowed: the audio player owns the backend. The pointer is taken before the move, which
    // leaves the unique_ptr empty.
    plat::RecordingAudioBackend* audio = nullptr;

    World() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto recording = std::make_unique<plat::RecordingAudioBackend>();
        audio = recording.get();
        plat::AudioPlayer::instance().setBackend(std::move(recording));
        plat::FileUtils::setWritablePath(folder.path());
        plat::FileUtils::setResourceRoot(TESSARION_RESOURCE_DIR);
        CEnviroment::Instance()->SetScreenSize(320, 480);
        platform.view().setFrameSize(320, 480);
        platform.view().setDesignResolutionSize(320, 480);
        plat::Director::instance().setView(&platform.view());
    }
};

std::unique_ptr<World>& Current() {
    static std::unique_ptr<World> world;
    return world;
}

// Valid only between SetUp and TearDown. Outside them Current() holds null, and so it does while
// World's own constructor runs.
World& TheWorld() { return *Current(); }

}  // namespace

TestScene::TestScene(CSceneCallBack* sceneCallBack, bool showClose, bool registerTouch,
                     std::optional<SceneCode> code)
    : CBaseScene(sceneCallBack, showClose, registerTouch), closeCode(code) {}

TestScene::~TestScene() {
    // The flag belongs to the test and has to outlive the scene.
    if (destroyed) *destroyed = true;
}

void TestScene::OnClose() {
    ++closes;
    if (closeCode) ShowScene(*closeCode, 0);
}

bool TestScene::touchBegan(plat::Touch*) {
    ++touches;
    return true;
}

void TestScene::OnResult(void* box, int result) {
    // Both lists grow together, so results[i] came from boxes[i].
    results.push_back(result);
    boxes.push_back(box);
}

void UiTest::SetUp() {
    Current() = std::make_unique<World>();
    // Has to follow the line above, because the options file goes into the new World's folder.
    useOptions("ui-options.dat", {1, 1});
    clearSounds();
}

void UiTest::TearDown() { Current().reset(); }

TestScene* UiTest::show(TestScene* scene) {
    plat::Director::instance().runWithScene(scene);
    // Released only after the director has taken the scene, since dropping the creator's reference
    // earlier could destroy it. The returned pointer is borrowed.
    scene->release();
    plat::Director::instance().mainLoop(0);
    return scene;
}

void UiTest::frames(float seconds) {
    // Rounds to the nearest whole frame: 0.25 s gives 15, and anything under 1/120 s gives none.
    const int count = int(seconds * 60 + 0.5f);
    for (int i = 0; i < count; ++i) plat::Director::instance().mainLoop(1.0f / 60);
}

void UiTest::tap(const plat::Point& point, int id) {
    plat::TouchDispatcher::instance().handleTouchBegan(id, point);
    plat::TouchDispatcher::instance().handleTouchEnded(id, point);
}

bool UiTest::backKey() { return plat::KeyDispatcher::instance().onKeyDown(plat::kKeyBack); }

std::vector<std::string> UiTest::sounds() const { return TheWorld().audio->events(); }

int UiTest::clicks() const {
    int count = 0;
    // The whole event text must match, so other effects are not counted.
    for (const std::string& event : sounds()) count += event == "effect play click.wav once";
    return count;
}

void UiTest::clearSounds() { TheWorld().audio->clearEvents(); }

const std::string& UiTest::writable() { return TheWorld().folder.path(); }

void UiTest::useOptions(const std::string& name, const std::vector<unsigned char>& bytes) {
    std::filesystem::remove(writable() + name);
    WriteBytes(writable() + name, bytes);
    CGOptions::Instance()->SetFileName(name.c_str());
    // A failed assertion here leaves only this function; the caller carries on with the test
    // marked as failed.
    ASSERT_TRUE(CGOptions::Instance()->Load());
}

}  // namespace uitest
