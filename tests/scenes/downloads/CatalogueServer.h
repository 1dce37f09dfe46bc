#pragma once

#include <sys/types.h>
#include <atomic>
#include <string>
#include <thread>

// The real tessarion-catalogue, started on a free loopback port for one test and stopped
// (its process killed and reaped) when the holder goes.
class CatalogueServer {
public:
    CatalogueServer();
    ~CatalogueServer();
    CatalogueServer(const CatalogueServer&) = delete;
    CatalogueServer& operator=(const CatalogueServer&) = delete;

    // "http://127.0.0.1:PORT/"; empty when the server did not start.
    const std::string& base() const { return base_; }
    int port() const { return port_; }
    void stop();

private:
    pid_t pid_ = -1;
    std::string base_;
    int port_ = 0;
};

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
