#pragma once

#include "plat/system/Application.h"

// The game's application object: start-up once launching has finished, and the
// background / foreground steps.
class CAppDelegate : public plat::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
