// tessarion-catalogue-load --port N --content DIR [--site DIR] [--clients N] [--slow N]
//                          [--seconds S] [--threads N] [--probe-limit-ms MS]
// Loads a catalogue server on 127.0.0.1 with the game's requests and the page's files and
// checks every answer whole against its file. Prints one line of figures; exits 1 when an
// answer was refused, cut or wrong, or a probe failed or took longer than the limit.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "LoadRun.h"
#include "Targets.h"

namespace {

struct Command {
    load::LoadSettings settings;
    std::string content, site;
    double probeLimitMs = 0;  // 0: none
};

bool readCommand(int argc, char** argv, Command& c) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        const int n = std::atoi(value.c_str());
        if (key == "--port")
            c.settings.port = n;
        else if (key == "--content")
            c.content = value;
        else if (key == "--site")
            c.site = value;
        else if (key == "--clients")
            c.settings.clients = n;
        else if (key == "--slow")
            c.settings.slow = n;
        else if (key == "--seconds")
            c.settings.seconds = std::atof(value.c_str());
        else if (key == "--threads")
            c.settings.threads = n;
        else if (key == "--probe-limit-ms")
            c.probeLimitMs = std::atof(value.c_str());
        else
            return false;
    }
    return argc % 2 == 1 && c.settings.port > 0 && !c.content.empty() && c.settings.clients > 0 &&
           c.settings.slow >= 0 && c.settings.seconds > 0 && c.settings.threads > 0;
}

// Every connection needs a descriptor; the soft limit is often far below what the run asks.
bool enoughDescriptors(int wanted) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
    if (limit.rlim_cur < rlim_t(wanted) && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = std::min(limit.rlim_max, rlim_t(wanted));
        setrlimit(RLIMIT_NOFILE, &limit);
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    return limit.rlim_cur >= rlim_t(wanted);
}

}  // namespace

int main(int argc, char** argv) {
    Command c;
    if (!readCommand(argc, argv, c)) {
        std::fprintf(stderr,
                     "usage: tessarion-catalogue-load --port N --content DIR [--site DIR] "
                     "[--clients N] [--slow N] [--seconds S] [--threads N] "
                     "[--probe-limit-ms MS]\n");
        return 2;
    }
    if (!enoughDescriptors(c.settings.clients + c.settings.slow + 64)) {
        std::fprintf(stderr, "tessarion-catalogue-load: ulimit -n is too low for %d clients\n",
                     c.settings.clients + c.settings.slow);
        return 2;
    }
    std::vector<load::Target> targets = load::catalogueTargets(c.content);
    if (!c.site.empty()) {
        std::vector<load::Target> page = load::siteTargets(c.site);
        targets.insert(targets.end(), page.begin(), page.end());
    }
    if (targets.empty()) {
        std::fprintf(stderr, "tessarion-catalogue-load: nothing to ask for in %s\n",
                     c.content.c_str());
        return 2;
    }
    const load::LoadFigures f = load::runLoad(c.settings, targets);
    std::printf(
        "clients %d slow %d: %llu whole in %.1f s, %.0f requests/s, %.1f MB/s; "
        "refused %llu cut %llu wrong %llu retried %llu; probes %llu failed %llu slowest %.0f ms; "
        "slow open %llu cut %llu\n",
        c.settings.clients, c.settings.slow, (unsigned long long)f.whole, f.seconds,
        double(f.whole) / f.seconds, double(f.bytes) / f.seconds / 1e6,
        (unsigned long long)f.refused, (unsigned long long)f.cut, (unsigned long long)f.wrong,
        (unsigned long long)f.retried, (unsigned long long)f.probes,
        (unsigned long long)f.probesFailed, f.slowestProbeMs, (unsigned long long)f.slowOpen,
        (unsigned long long)f.slowCut);
    const bool tooSlow = c.probeLimitMs > 0 && f.slowestProbeMs > c.probeLimitMs;
    return f.failed() || tooSlow ? 1 : 0;
}
