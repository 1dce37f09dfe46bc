/*
 * Lets inspect::autoplay play the game of a HeadlessHost, by passing the touches and frame steps
 * it asks for on to the host.
 */
#include "Autoplay.h"
#include "HeadlessHost.h"

namespace headless {

namespace {

// Autoplay's touches and frames, run by the host as a script's are.
class HostPlayer : public inspect::Player {
public:
    explicit HostPlayer(HeadlessHost& host) : host_(host) {}
    void tap(plat::Point design) override { host_.tap(design); }
    void drag(plat::Point a, plat::Point b, int steps) override { host_.drag(a, b, steps); }
    void pinch(plat::Point centre, float from, float to, int steps) override {
        host_.pinch(centre, from, to, steps);
    }
    void stepFrames(int count) override { host_.stepFrames(count); }

private:
    // Not owned: the player lives on the stack of autoplay() below, and the host has to outlive
    // that call.
    HeadlessHost& host_;
};

}  // namespace

bool autoplay(HeadlessHost& host, std::string& error, int joins) {
    HostPlayer player(host);
    return inspect::autoplay(player, error, joins);
}

}  // namespace headless
