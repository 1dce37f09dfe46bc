// tessarion-crash-test: kills the headless host with SIGKILL while it plays, saves, goes to
// the background, downloads and installs packages, at random moments and at chosen calls (the
// N-th rename, open for writing or write, through the preloaded kill shim), then starts it
// again and checks what the kill left: no file lost or torn against the journal of completed
// writes, every package whole or absent, no temporary file, part file or staging folder.
//
// usage: tessarion-crash-test --shot PATH --shim PATH --catalogue PATH --script PATH
//                             --work DIR [--kills N] [--seed N]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/Container.h"
#include "foundation/ContainerKey.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Options {
    std::string shot, shim, catalogue, script, work;
    int kills = 200;
    unsigned seed = 1;
};

bool readOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--shot")
            o.shot = value;
        else if (key == "--shim")
            o.shim = value;
        else if (key == "--catalogue")
            o.catalogue = value;
        else if (key == "--script")
            o.script = value;
        else if (key == "--work")
            o.work = value;
        else if (key == "--kills")
            o.kills = std::atoi(value.c_str());
        else if (key == "--seed")
            o.seed = static_cast<unsigned>(std::atol(value.c_str()));
        else
            return false;
    }
    return !o.shot.empty() && !o.shim.empty() && !o.catalogue.empty() && !o.script.empty() &&
           !o.work.empty() && o.kills > 0;
}

// The catalogue server on a free loopback port, stopped with this object.
class CatalogueServer {
public:
    explicit CatalogueServer(const std::string& program) {
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            // The request log would drown the figures.
            if (!std::freopen("/dev/null", "w", stderr)) ::_exit(126);
            ::execl(program.c_str(), program.c_str(), "--port", "0", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        FILE* in = ::fdopen(out[0], "r");
        if (!in) ::close(out[0]);
        char line[512];
        // The server prints "listening on URL" once it accepts connections.
        if (in && std::fgets(line, sizeof line, in)) {
            const std::string text(line);
            const std::string prefix = "listening on ";
            if (text.compare(0, prefix.size(), prefix) == 0) {
                url_ = text.substr(prefix.size());
                while (!url_.empty() && (url_.back() == '\n' || url_.back() == '\r'))
                    url_.pop_back();
            }
        }
    }
    ~CatalogueServer() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    const std::string& url() const { return url_; }

private:
    pid_t pid_ = -1;
    std::string url_;
};

enum class KillAt { kNone, kMoment, kRename, kOpen, kWrite };
const char* const kKillNames[] = {"none", "moment", "rename", "open", "write"};

struct Run {
    Run(std::string storageFolder, std::string scriptFile)
        : storage(std::move(storageFolder)), script(std::move(scriptFile)) {}

    std::string storage;
    std::string script;
    bool downloads = true;
    KillAt kill = KillAt::kNone;
    long killAt = 0;         // the call number, for the calls
    double killSeconds = 0;  // for a moment
    std::string counts;      // where the shim writes its call counts, if anywhere
};

struct Outcome {
    bool killed = false;
    bool hung = false;
    int status = -1;
    double seconds = 0;
};

const char* journalOf(const std::string& storage, std::string& path) {
    path = storage + "journal";
    return path.c_str();
}

Outcome runShot(const Options& o, const std::string& url, const Run& run) {
    const std::string log = run.storage + "last-run.log";
    const auto start = Clock::now();
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::string journal;
        ::setenv("LD_PRELOAD", o.shim.c_str(), 1);
        ::setenv("TESSARION_JOURNAL", journalOf(run.storage, journal), 1);
        ::setenv("TESSARION_ROOT", (run.storage + "root/").c_str(), 1);
        if (run.kill >= KillAt::kRename) {
            ::setenv("TESSARION_KILL", kKillNames[int(run.kill)], 1);
            ::setenv("TESSARION_KILL_AT", std::to_string(run.killAt).c_str(), 1);
        }
        if (!run.counts.empty()) ::setenv("TESSARION_COUNTS", run.counts.c_str(), 1);
        FILE* in = std::freopen(run.script.c_str(), "r", stdin);
        FILE* out = std::freopen(log.c_str(), "w", stdout);
        if (!in || !out) ::_exit(126);
        ::dup2(1, 2);
        const std::string storage = run.storage + "root/";
        std::vector<const char*> args = {o.shot.c_str(), "--storage", storage.c_str(),
                                         "--catalogue", url.c_str()};
        if (!run.downloads) args.push_back("--no-downloads");
        args.push_back("-");
        args.push_back(nullptr);
        ::execv(o.shot.c_str(), const_cast<char* const*>(args.data()));
        ::_exit(127);
    }
    Outcome outcome;
    // Far longer than a run takes: only a game stuck somewhere gets there.
    const auto giveUp = start + std::chrono::seconds(120);
    const auto moment = start + std::chrono::microseconds(long(run.killSeconds * 1e6));
    for (;;) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            outcome.status = status;
            outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
            break;
        }
        const auto now = Clock::now();
        if (run.kill == KillAt::kMoment && now >= moment) ::kill(pid, SIGKILL);
        if (now >= giveUp) {
            outcome.hung = true;
            ::kill(pid, SIGKILL);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    outcome.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return outcome;
}

// What a path held after each journaled change, oldest first.
struct Change {
    bool done;
    std::string hash;  // "-" for a file that is gone
};
using Journal = std::map<std::string, std::vector<Change>>;

Journal readJournal(const std::string& storage) {
    std::string path;
    std::ifstream in(journalOf(storage, path));
    Journal journal;
    std::string state, hash, file;
    while (in >> state >> hash && std::getline(in, file)) {
        journal[file.substr(1)].push_back({state == "done", hash});
    }
    return journal;
}

std::string hashOf(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(file, ec))) return "-";
    std::ifstream in(file, std::ios::binary);
    std::uint64_t hash = 1469598103934665603ull;
    char c;
    while (in.get(c)) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char text[32];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

void journalChange(const std::string& storage, const std::string& path);

// A change of the test's own, journaled as the shim journals the game's.
void journalChange(const std::string& storage, const std::string& path) {
    std::string journal;
    std::ofstream(journalOf(storage, journal), std::ios::app)
        << "done " << hashOf(path) << " " << path << "\n";
}

// Hidden names are the game's own temporary and staging names: never a file it holds.
bool isHidden(const std::string& relative) {
    for (const fs::path& part : fs::path(relative)) {
        if (!part.empty() && part.string()[0] == '.') return true;
    }
    return false;
}

struct Tally {
    int kills = 0;
    int byKind[5] = {};
    int lost = 0;
    int torn = 0;
    int leftovers = 0;
    int broken = 0;  // packages neither whole nor absent
    int hung = 0;
};

// Every journaled live file holds what its last completed change left, or what a change
// begun after it would leave.
void checkJournal(const std::string& storage, Tally& tally, std::vector<std::string>& problems) {
    const std::string root = storage + "root/";
    for (const auto& [file, changes] : readJournal(storage)) {
        if (file.compare(0, root.size(), root) != 0 || isHidden(file.substr(root.size()))) continue;
        // Before the first completed change the file may be absent; from the last one on it
        // holds that one's bytes or those of a change begun after it.
        std::size_t from = 0;
        std::set<std::string> acceptable = {"-"};
        for (std::size_t i = 0; i < changes.size(); ++i) {
            if (changes[i].done) {
                from = i;
                acceptable.clear();
            }
        }
        std::set<std::string> older;
        for (std::size_t i = 0; i < changes.size(); ++i)
            (i >= from ? acceptable : older).insert(changes[i].hash);
        const std::string now = hashOf(file);
        if (acceptable.count(now)) continue;
        const bool lost = now == "-" || older.count(now);
        (lost ? tally.lost : tally.torn)++;
        problems.push_back(std::string(lost ? "lost " : "torn ") + file);
    }
}

// Names that only an interrupted write, download or install leaves behind.
bool isLeftover(const std::string& name) {
    for (const char* marker :
         {".tessarion-tmp-", ".tessarion-unpack-", ".tessarion-new", ".tessarion-old"}) {
        if (name.find(marker) != std::string::npos) return true;
    }
    return name.size() > 5 && name.compare(name.size() - 5, 5, ".part") == 0;
}

void checkLeftovers(const std::string& storage, Tally& tally, std::vector<std::string>& problems) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(storage + "root/", ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!isLeftover(it->path().filename().string())) continue;
        ++tally.leftovers;
        problems.push_back("leftover " + it->path().string());
        it.disable_recursion_pending();
    }
}

// A package folder holds every picture and its thumbnail, or is not there.
void checkPackages(const std::string& self, const std::map<std::string, int>& packages,
                   Tally& tally, std::vector<std::string>& problems) {
    for (const auto& [name, count] : packages) {
        const std::string folder = self + name + "/";
        int present = 0;
        for (int i = 1; i <= count; ++i)
            present += fs::exists(folder + std::to_string(i) + ".jpg.cpt");
        const bool thumb = fs::exists(folder + "thumb.jpg.cpt");
        if ((present == 0 && !thumb) || (present == count && thumb)) continue;
        ++tally.broken;
        problems.push_back("package " + name + " has " + std::to_string(present) + " of " +
                           std::to_string(count) + " pictures" + (thumb ? "" : ", no thumbnail"));
    }
}

void copyTree(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::remove_all(to, ec);
    fs::copy(from, to, fs::copy_options::recursive, ec);
}

std::string selfDir(const std::string& storage) {
    return storage + "root/Brumo/com.tessarion.jigsaw/";
}

// The installed catalogue with every installed package one version behind, so that each
// round installs them again over their folders, records and all.
bool offerUpdates(const std::string& storage, const std::map<std::string, int>& packages) {
    std::string text = "Package {\n";
    for (const auto& [name, count] : packages) {
        if (!fs::exists(selfDir(storage) + name)) continue;
        text += "\tid=0,name=" + name + ",count=" + std::to_string(count) +
                ",version=0,price=0,location=,url=\n";
    }
    text += "}\n";
    const std::vector<unsigned char> sealed =
        Crypt::SealContainer(Crypt::ByteView(text), Crypt::ContainerKey());
    const std::string path = selfDir(storage) + "package.cpt";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(sealed.data()), std::streamsize(sealed.size()));
        if (!out) return false;
    }
    journalChange(storage, path);
    return true;
}

// The server's packages and their picture counts, from the catalogue the first run received.
std::map<std::string, int> receivedPackages(const std::string& storage) {
    std::map<std::string, int> packages;
    std::vector<unsigned char> bytes;
    {
        std::ifstream in(selfDir(storage) + "Info/remotepackage.txt.cpt", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    if (!Crypt::OpenContainer(bytes, Crypt::ContainerKey())) return packages;
    std::istringstream text(std::string(bytes.begin(), bytes.end()));
    std::string line;
    while (std::getline(text, line)) {
        const std::size_t name = line.find("name="), count = line.find("count=");
        if (name == std::string::npos || count == std::string::npos) continue;
        const std::size_t end = line.find(',', name);
        packages[line.substr(name + 5, end - name - 5)] = std::atoi(line.c_str() + count + 6);
    }
    return packages;
}

// The two starting points of a round, made from the first run: "update" has the packages
// installed one version behind, with records of their own that an install must keep;
// "fresh" has none.
bool makeTemplates(const std::string& work, const std::map<std::string, int>& packages) {
    const std::string update = work + "update/";
    copyTree(work + "first", work + "update");
    for (const auto& [name, count] : packages) {
        const std::string folder = selfDir(update) + name;
        if (!fs::exists(folder)) continue;
        std::ofstream(folder + "/save.dat") << "the records of " << name;
        journalChange(update, folder + "/save.dat");
    }
    if (!offerUpdates(update, packages)) return false;
    const std::string fresh = work + "fresh/";
    copyTree(work + "update", work + "fresh");
    std::vector<std::string> removed = {selfDir(fresh) + "package.cpt"};
    std::error_code ec;
    for (const auto& [name, count] : packages) {
        for (fs::recursive_directory_iterator it(selfDir(fresh) + name, ec), end; !ec && it != end;
             it.increment(ec))
            removed.push_back(it->path().string());
        fs::remove_all(selfDir(fresh) + name, ec);
        removed.push_back(selfDir(fresh) + name + ".zip");
    }
    for (const std::string& path : removed) {
        fs::remove(path, ec);
        journalChange(fresh, path);
    }
    return true;
}

std::vector<long> readCounts(const std::string& path) {
    std::ifstream in(path);
    std::vector<long> counts(3, 0);
    in >> counts[0] >> counts[1] >> counts[2];
    return counts;
}

int fail(const std::string& why) {
    std::fprintf(stderr, "tessarion-crash-test: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!readOptions(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: tessarion-crash-test --shot PATH --shim PATH --catalogue PATH "
                     "--script PATH --work DIR [--kills N] [--seed N]\n");
        return 2;
    }
    if (o.work.back() != '/') o.work += '/';
    std::error_code ec;
    fs::remove_all(o.work, ec);
    fs::create_directories(o.work + "first/root", ec);
    CatalogueServer server(o.catalogue);
    if (server.url().empty()) return fail("the catalogue server did not start");

    // A first run on an empty storage makes the starting points; one more run from there
    // counts the calls a whole round makes.
    const std::string verify = o.work + "verify.shot";
    std::ofstream(verify) << "frames 3\n";
    Run first{o.work + "first/", o.script};
    Outcome made = runShot(o, server.url(), first);
    if (made.status != 0)
        return fail("the first run failed; see " + first.storage + "last-run.log");
    const std::map<std::string, int> packages = receivedPackages(first.storage);
    if (packages.empty() || !makeTemplates(o.work, packages)) {
        return fail("no package catalogue was received");
    }
    copyTree(o.work + "update", o.work + "count");
    Run counting{o.work + "count/", o.script};
    counting.counts = o.work + "counts";
    const Outcome counted = runShot(o, server.url(), counting);
    if (counted.status != 0)
        return fail("the counting run failed; see " + counting.storage + "last-run.log");
    const std::vector<long> counts = readCounts(counting.counts);
    std::printf("a round: %.2f s, %ld renames, %ld opens for writing, %ld writes\n",
                counted.seconds, counts[0], counts[1], counts[2]);

    std::mt19937 random(o.seed);
    Tally tally;
    std::vector<std::string> problems;
    for (int round = 0; tally.kills < o.kills && round < o.kills * 3; ++round) {
        const std::string storage = o.work + "round/";
        const char* start = random() % 2 ? "update" : "fresh";
        copyTree(o.work + start, o.work + "round");
        Run crash{storage, o.script};
        crash.kill = KillAt(1 + random() % 4);
        if (crash.kill == KillAt::kMoment) {
            crash.killSeconds = std::uniform_real_distribution<double>(0, counted.seconds)(random);
        } else {
            crash.killAt = 1 + long(random() % std::max(1L, counts[int(crash.kill) - 2]));
        }
        const Outcome killed = runShot(o, server.url(), crash);
        if (killed.hung) ++tally.hung;
        if (!killed.killed) continue;
        ++tally.kills;
        ++tally.byKind[int(crash.kill)];
        // The next start: it finishes or undoes what the kill interrupted.
        Run next{storage, verify};
        next.downloads = false;
        const Outcome started = runShot(o, server.url(), next);
        if (started.hung) ++tally.hung;
        const std::size_t before = problems.size();
        if (started.status != 0) problems.push_back("the next start failed");
        checkJournal(storage, tally, problems);
        checkLeftovers(storage, tally, problems);
        checkPackages(selfDir(storage), packages, tally, problems);
        for (std::size_t i = before; i < problems.size(); ++i) {
            std::printf("kill %d (%s, %s %ld %.3f s): %s\n", tally.kills, start,
                        kKillNames[int(crash.kill)], crash.killAt, crash.killSeconds,
                        problems[i].c_str());
        }
    }
    std::printf(
        "kills %d (moments %d, renames %d, opens %d, writes %d); torn %d, lost %d, "
        "leftovers %d, broken packages %d, hung %d\n",
        tally.kills, tally.byKind[1], tally.byKind[2], tally.byKind[3], tally.byKind[4], tally.torn,
        tally.lost, tally.leftovers, tally.broken, tally.hung);
    const bool clean = tally.kills >= o.kills && problems.empty() && tally.hung == 0;
    if (clean) fs::remove_all(o.work, ec);
    return clean ? 0 : 1;
}
