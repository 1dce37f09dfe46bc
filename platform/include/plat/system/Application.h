#pragma once

namespace plat {

// The game's application object: exactly one exists at a time; its constructor
// registers it and its destructor unregisters it.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The registered application, or null.
    static Application* instance();

    // Start-up work of the game; the result is returned by run().
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Calls applicationDidFinishLaunching and returns its result.
    bool run();
};

}  // namespace plat
