#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

// A tiny HTTP/1.1 server on 127.0.0.1 with an ephemeral port, one connection at a time.
// Unknown paths answer 404. A gated path sends its headers and the first half of its body,
// then waits for release() before sending the rest.
class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();

    void serve(const std::string& path, std::string body, bool gated = false);
    void release();
    // "http://127.0.0.1:PORT"
    std::string base() const;

private:
    struct Route {
        std::string body;
        bool gated;
    };

    void run();
    void answer(int fd);

    int listenFd_ = -1;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable released_;
    bool open_ = false;
    bool stopping_ = false;
    std::map<std::string, Route> routes_;
    std::thread thread_;
};
