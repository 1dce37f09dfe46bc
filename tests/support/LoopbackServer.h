#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

// A tiny HTTP/1.1 server on 127.0.0.1 with an ephemeral port, one connection at a time.
// Unknown paths answer 404.
class LoopbackServer {
public:
    enum Mode {
        kPlain,
        // Headers and the first half of the body, then the rest once release() was called.
        kGated,
        // No Content-Length: the body ends when the connection closes.
        kNoLength,
    };

    LoopbackServer();
    ~LoopbackServer();

    void serve(const std::string& path, std::string body, Mode mode = kPlain);
    void release();
    // "http://127.0.0.1:PORT"
    std::string base() const;

private:
    struct Route {
        std::string body;
        Mode mode;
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
