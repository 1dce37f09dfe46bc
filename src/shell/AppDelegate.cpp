/*
 * Passes the host's life-cycle calls on to sound, the scene manager and the background flag in
 * CGData.
 */
#include "shell/AppDelegate.h"

#include "plat/graph/Director.h"
#include "shell/Audio.h"
#include "shell/SceneMgr.h"
#include "state/GData.h"

bool CAppDelegate::applicationDidFinishLaunching() {
    plat::Director::instance().setAnimationInterval(1.0 / 60);
    // Cleared before Run, so the first scene starts with the flag already false.
    CGData::Instance()->SetEnterBackGround(false);
    CSceneMgr::Instance()->Run();
    return true;
}

void CAppDelegate::applicationDidEnterBackground() {
    CAudio::Instance()->Pause();
    CGData::Instance()->SetEnterBackGround(true);
    CSceneMgr::Instance()->Pause();
}

void CAppDelegate::applicationWillEnterForeground() {
    CAudio::Instance()->Resume();
    CSceneMgr::Instance()->Resume();
    CGData::Instance()->SetEnterBackGround(false);
}
