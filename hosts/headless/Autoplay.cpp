#include "HeadlessHost.h"

namespace headless {

bool autoplay(HeadlessHost& host, std::string& error) {
    const std::string scene = host.runningSceneName();
    error =
        "autoplay: no solver for the running scene '" + (scene.empty() ? "none" : scene) + "' yet";
    return false;
}

}  // namespace headless
