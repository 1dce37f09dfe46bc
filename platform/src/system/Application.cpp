/*
 * Holds the address of the single Application from construction to destruction; run() calls
 * applicationDidFinishLaunching() and passes on its result.
 */
#include "plat/system/Application.h"

#include <cassert>

namespace plat {

namespace {
Application* current = nullptr;
}

Application::Application() {
    assert(!current && "only one Application may exist at a time");
    current = this;
}

Application::~Application() {
    if (current == this) current = nullptr;
}

Application* Application::instance() { return current; }

bool Application::run() { return applicationDidFinishLaunching(); }

}  // namespace plat
