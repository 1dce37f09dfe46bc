/*
 * Checks the screen class, the storage paths and the address strings that the environment object
 * derives from its inputs. Each test gets a fresh game, feeds the object through SetScreenSize,
 * Init or the host entry, and reads the results back through its getters. The table tests reuse
 * one object for all their rows, so a row starts from the state left by the row before it. The
 * catalogue address is set through free functions and is put back at the end of its test.
 */
#include "shell/Enviroment.h"

#include <gtest/gtest.h>

#include "plat/system/FileUtils.h"
#include "shell/GameWorld.h"
#include "shell/HostEntries.h"
#include "shell/Server.h"

namespace {

// Each test has a game of its own: an extra-large screen, for one, stays so for the game.
class Enviroment : public ::testing::Test {
protected:
    CGameWorld world;
};

TEST_F(Enviroment, ScreenClassesBySurfaceSize) {
    struct Case {
        int width, height;
        int scale;
        const char* directory;
        bool xLarge;
    };
    // The extra-large flag is never cleared, so the one case that sets it comes last.
    const Case cases[] = {
        {320, 480, 1, "normal/", false}, {480, 800, 2, "large/", false},
        {640, 960, 2, "large/", false},  {320, 568, 1, "normal/", false},
        {321, 320, 2, "large/", false},  {800, 319, 1, "normal/", false},
        {641, 641, 2, "large/", true},   {320, 480, 1, "normal/", true},
    };
    CEnviroment* env = CEnviroment::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        env->SetScreenSize(c.width, c.height);
        EXPECT_EQ(env->GetScale(), c.scale);
        EXPECT_EQ(env->GetResourcePath(), c.directory);
        EXPECT_EQ(plat::FileUtils::resourceDirectory(), c.directory);
        EXPECT_EQ(env->IsXLargeScreen(), c.xLarge);
        // Converts a length at scale 1 to the current scale: 160 stays 160 on a normal screen and
        // becomes 320 on a large one.
        EXPECT_EQ(ScaleByEnv(160), 160 * c.scale);
    }
}

TEST_F(Enviroment, StorageRootAndSelfStorageDirectory) {
    struct Case {
        const char* root;
        const char* stored;
        const char* self;
    };
    // A slash is added only when the root is not empty and does not already end in one. An empty
    // root therefore gives a relative directory, and "/" does not become "//".
    const Case cases[] = {
        {"/mnt/sdcard", "/mnt/sdcard/", "/mnt/sdcard/Brumo/com.brumo.jigsaw/"},
        {"/mnt/sdcard/", "/mnt/sdcard/", "/mnt/sdcard/Brumo/com.brumo.jigsaw/"},
        {"", "", "Brumo/com.brumo.jigsaw/"},
        {"/", "/", "/Brumo/com.brumo.jigsaw/"},
    };
    CEnviroment* env = CEnviroment::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        env->Init(c.root, "com.brumo.jigsaw", "id 1");
        EXPECT_EQ(env->GetExternalStorageDir(), c.stored);
        EXPECT_EQ(env->GetSelfStorageDir(), c.self);
        EXPECT_EQ(env->GetPackageName(), "com.brumo.jigsaw");
        EXPECT_EQ(env->GetUserID(), "id 1");
    }
}

TEST_F(Enviroment, HostEntryNeedsAllThreeStrings) {
    tessarion_set_environment("/first", "com.brumo.jigsaw", "one");
    const char* root = "/second";
    const char* package = "other.package";
    const char* user = "two";
    // Each of these calls leaves out one string and passes new values for the other two. If an
    // entry stored what it had been given before noticing the null, a "/second", "other.package"
    // or "two" would show up below.
    tessarion_set_environment(nullptr, package, user);
    tessarion_set_environment(root, nullptr, user);
    tessarion_set_environment(root, package, nullptr);
    CEnviroment* env = CEnviroment::Instance();
    EXPECT_EQ(env->GetExternalStorageDir(), "/first/");
    EXPECT_EQ(env->GetPackageName(), "com.brumo.jigsaw");
    EXPECT_EQ(env->GetUserID(), "one");
    tessarion_set_environment(root, package, user);
    EXPECT_EQ(env->GetSelfStorageDir(), "/second/Brumo/other.package/");
    tessarion_end_game();
}

TEST_F(Enviroment, CommonQueryAndCatalogueAddress) {
    CEnviroment::Instance()->Init("/s", "com.brumo.jigsaw", "u");
    CEnviroment::Instance()->SetScreenSize(640, 960);
    // The package comes from Init and the scale from the 640 x 960 screen, so both calls above
    // have to precede the query.
    EXPECT_EQ(GetCommonQuery(), "app=com.brumo.jigsaw&scale=2&os=android");
    EXPECT_EQ(GetCatalogueUrl(), TESSARION_CATALOGUE_URL);
    SetCatalogueUrl("http://elsewhere:9/");
    EXPECT_EQ(GetCatalogueUrl(), "http://elsewhere:9/");
    SetCatalogueUrl(nullptr);
    EXPECT_EQ(GetCatalogueUrl(), "http://elsewhere:9/") << "a null address changes nothing";
    // Puts the built-in address back so that the change cannot carry over into a later test.
    SetCatalogueUrl(TESSARION_CATALOGUE_URL);
}

}  // namespace
