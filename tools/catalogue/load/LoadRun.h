#pragma once

#include <cstdint>
#include <vector>

#include "Targets.h"

namespace load {

struct LoadSettings {
    int port = 0;             // on 127.0.0.1
    int clients = 50;         // connections that ask one request after the other
    int slow = 0;             // connections that trickle a request head that never ends
    double seconds = 5;       // how long the clients ask
    int threads = 4;          // threads that share the clients
    int perConnection = 100;  // requests on one connection before the client opens a new one
};

// What came back. Every answer is sorted into exactly one of whole, refused, cut or wrong.
struct LoadFigures {
    std::uint64_t whole = 0;    // 200 with the target's exact bytes
    std::uint64_t bytes = 0;    // body bytes of the whole answers
    std::uint64_t refused = 0;  // no answer: connection refused or closed before a byte, 429, 503
    std::uint64_t cut = 0;      // an answer that stopped before its end
    std::uint64_t wrong = 0;    // another status, a length or bytes unlike the target's
    std::uint64_t retried = 0;  // a kept connection the server had closed before the request
    std::uint64_t probes = 0;   // normal requests on fresh connections beside the load
    std::uint64_t probesFailed = 0;
    double slowestProbeMs = 0;
    std::uint64_t slowOpen = 0;  // slow clients still open at the end
    std::uint64_t slowCut = 0;   // slow clients the server closed (each is opened again)
    double seconds = 0;
    bool failed() const { return refused + cut + wrong + probesFailed > 0 || probes == 0; }
};

// Runs the clients, the slow clients and a probe (one fresh request every 100 ms) against
// the server for the settings' time. Each connection comes from an address of its own in
// 127.1.0.0/16, as players would, so per-address limits count each client alone.
LoadFigures runLoad(const LoadSettings& settings, const std::vector<Target>& targets);

}  // namespace load
