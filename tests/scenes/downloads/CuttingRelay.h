#pragma once

#include <atomic>
#include <string>
#include <thread>

// Stands between the game and a catalogue server: passes every request through, except that
// the first package archive ("jigsaw/file.php") is cut off after half its body, as if the
// server stopped mid-way; from then on it accepts no connection at all.
class CuttingRelay {
public:
    explicit CuttingRelay(int upstreamPort);
    ~CuttingRelay();
    CuttingRelay(const CuttingRelay&) = delete;
    CuttingRelay& operator=(const CuttingRelay&) = delete;

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    // Whether an archive was cut off (read after the game's download finished).
    bool cut() const { return cut_; }

private:
    void run();
    // Relays one connection; false once an archive was cut.
    bool relay(int client);

    int upstreamPort_;
    int listenFd_ = -1;
    int port_ = 0;
    int wake_[2] = {-1, -1};
    std::atomic<bool> cut_{false};
    std::thread thread_;
};
