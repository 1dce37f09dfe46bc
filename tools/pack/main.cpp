// tessarion-pack: makes a picture package of the player's own photos and installs it in a
// game's storage folder or adds it to the catalogue server's content.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "PackageMaker.h"
#include "PackageName.h"
#include "PhotoFiles.h"
#include "ProgressReport.h"
#include "ServerInstall.h"
#include "StorageInstall.h"
#include "shell/Enviroment.h"

namespace {

// Turns the command line into one package build and one delivery. main parses the arguments into
// an Options, checks the name and, for a storage install without --replace, looks for an existing
// package before any pictures are made. It then lists the photos, makes the package at the needed
// scales and hands it to installInStorage or to packtool::addToServer. Problems travel back as
// text: a bad command line is printed with the usage and exits with 2, a later failure exits with
// 1.
const char kUsage[] =
    "usage: tessarion-pack PHOTOS... --name NAME (--storage DIR | --server CONTENT_DIR)\n"
    "                      [--scale 1|2] [--app ID] [--replace]\n"
    "  PHOTOS            JPEG and PNG files, or folders of them\n"
    "  --storage DIR     install for the player in the folder the game hosts take as --storage\n"
    "  --scale 1|2       the game's scale the installed pictures are made for (default 2)\n"
    "  --app ID          the game's application id (default com.tessarion.jigsaw)\n"
    "  --server DIR      add to the catalogue server's content, at both scales\n"
    "  --replace         replace an installed package of the same name\n";

// Once parse has returned "", exactly one of storage and server is non-empty, and main picks the
// destination by testing which one. scale matters only with storage.
struct Options {
    std::vector<std::string> photos;
    std::string name, storage, server;
    std::string app = "com.tessarion.jigsaw";  // the hosts' default
    int scale = 2;
    bool replace = false;
    // Tells a missing --name from an empty one: --name "" gets past parse and is left to
    // isSafePackageName.
    bool nameGiven = false;
};

int usage(const std::string& problem) {
    std::fprintf(stderr, "tessarion-pack: %s\n%s", problem.c_str(), kUsage);
    return 2;
}

int fail(const std::string& problem) {
    std::fprintf(stderr, "tessarion-pack: %s\n", problem.c_str());
    return 1;
}

// "" when the arguments make sense, else what is wrong.
std::string parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--replace") {
            o.replace = true;
        } else if (arg == "--name" || arg == "--storage" || arg == "--server" || arg == "--scale" ||
                   arg == "--app") {
            if (!hasValue) return arg + " needs a value";
            // Takes the next argument whatever it looks like and steps the loop past it, so
            // "--name --replace" names the package "--replace" and leaves replace false. A
            // repeated option keeps its last value.
            const std::string value = argv[++i];
            if (arg == "--name") {
                o.name = value;
                o.nameGiven = true;
            } else if (arg == "--storage") {
                o.storage = value;
            } else if (arg == "--server") {
                o.server = value;
            } else if (arg == "--app") {
                o.app = value;
            } else if (value == "1" || value == "2") {
                o.scale = value[0] - '0';
            } else {
                return "--scale takes 1 or 2";
            }
        } else if (arg.rfind("--", 0) == 0) {
            return "unknown option " + arg;
        } else {
            o.photos.push_back(arg);
        }
    }
    if (o.photos.empty()) return "no photos given";
    if (!o.nameGiven) return "--name is missing";
    // Equal emptiness covers both mistakes: neither option given (true == true) and both given
    // (false == false).
    if (o.storage.empty() == o.server.empty()) return "give one of --storage and --server";
    return "";
}

int installInStorage(const Options& o, const pack::MadePackage& package) {
    // main has done this Init only when --replace is absent, so it is needed here before the
    // storage folder is asked for.
    CEnviroment::Instance()->Init(o.storage.c_str(), o.app.c_str(), "");
    const std::string selfDir = CEnviroment::Instance()->GetSelfStorageDir();
    PackageInfo installed;
    std::string why;
    switch (pack::installPackage(selfDir, package, o.scale, o.replace, installed, why)) {
        case pack::InstallOutcome::kInstalled:
            std::printf("installed \"%s\" with %d pictures in %s\n", package.name.c_str(),
                        package.count, (selfDir + package.name).c_str());
            return 0;
        // Possible even after main's own check, if the package appeared while the pictures were
        // being made.
        case pack::InstallOutcome::kExists:
            return fail(why + " (--replace replaces it)");
        case pack::InstallOutcome::kFailed:
            break;
    }
    return fail(why);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    const std::string problem = parse(argc, argv, o);
    if (!problem.empty()) return usage(problem);
    std::string why;
    if (!pack::isSafePackageName(o.name, why)) return fail(why);
    if (!o.server.empty() && !packtool::isServerName(o.name))
        return fail("the catalogue server serves only names of letters, digits, \"_\" and \"-\"");
    if (!o.storage.empty() && !o.replace) {
        CEnviroment::Instance()->Init(o.storage.c_str(), o.app.c_str(), "");
        const std::string selfDir = CEnviroment::Instance()->GetSelfStorageDir();
        // Must precede packageExists: an install that reached its rename is completed and counts,
        // one that did not is undone and doesn't block the name.
        pack::finishInterruptedInstalls(selfDir);
        if (pack::packageExists(selfDir, o.name))
            return fail("a package called \"" + o.name +
                        "\" is installed already (--replace replaces it)");
    }

    packtool::ProgressReport report(stdout, isatty(STDOUT_FILENO) == 1);
    std::vector<std::string> skipped;
    const std::vector<std::string> files = pack::listPhotoFiles(o.photos, skipped);
    for (const std::string& line : skipped) report.onNotice(line);
    // The server gets both scales whatever --scale says.
    const std::vector<int> scales =
        o.server.empty() ? std::vector<int>{o.scale} : std::vector<int>{1, 2};
    pack::MadePackage package;
    const bool made = pack::makePackage(o.name, files, scales, report, package, why);
    // Ends the progress report on success and failure alike, before any further message is
    // printed.
    report.done();
    if (!made) return fail(why);
    if (!o.storage.empty()) return installInStorage(o, package);
    if (!packtool::addToServer(o.server, package, why)) return fail(why);
    std::printf("added \"%s\" with %d pictures to %s\n", o.name.c_str(), package.count,
                o.server.c_str());
    return 0;
}
