#include "HttpServer.h"

#include <httplib.h>
#include <signal.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "Routes.h"

namespace catalogue {

namespace {

bool readWhole(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    bytes = s.str();
    return bool(in);
}

void answer(const Content& content, const httplib::Request& req, httplib::Response& res) {
    const Query query(req.params.begin(), req.params.end());
    const Answer a = route(content, req.path, query);
    res.status = a.status;
    std::string bytes;
    if (a.status != 200) return;
    if (!readWhole(a.file, bytes)) {
        std::fprintf(stderr, "tessarion-catalogue: cannot read %s\n", a.file.c_str());
        res.status = 500;
        return;
    }
    res.set_content(bytes, "application/zip");
}

void logLine(const httplib::Request& req, const httplib::Response& res) {
    std::fprintf(stderr, "%s %s %d %zu\n", req.method.c_str(), req.target.c_str(), res.status,
                 res.body.size());
    std::fflush(stderr);
}

// SIGINT and SIGTERM are taken by a thread of their own, which stops the server cleanly.
void blockStopSignals(sigset_t& set) {
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

}  // namespace

int serve(const Options& options) {
    sigset_t stopSignals;
    blockStopSignals(stopSignals);
    const Content content(options.content);
    httplib::Server server;
    server.Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
        answer(content, req, res);
    });
    server.set_logger(logLine);
    const std::string host = "127.0.0.1";
    int port = options.port;
    const bool bound =
        port == 0 ? (port = server.bind_to_any_port(host)) > 0 : server.bind_to_port(host, port);
    if (!bound) {
        std::fprintf(stderr, "tessarion-catalogue: cannot listen on %s:%d\n", host.c_str(),
                     options.port);
        return 1;
    }
    std::printf("listening on http://%s:%d/\n", host.c_str(), port);
    std::fflush(stdout);
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.stop();
    });
    const bool stoppedBySignal = server.listen_after_bind();
    // Should the loop end on its own, the stopper still waits for a signal: send it one.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return stoppedBySignal ? 0 : 1;
}

}  // namespace catalogue
