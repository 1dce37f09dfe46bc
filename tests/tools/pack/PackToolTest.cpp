// tessarion-pack as a player runs it: into a storage folder the game then plays from, into
// the server's content, with bad input, and killed at random moments.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <thread>

#include "PackTestSupport.h"
#include "StorageInstall.h"
#include "TempDir.h"
#include "foundation/Container.h"
#include "foundation/ContainerKey.h"
#include "pictures/PackageData.h"
#include "plat/system/FileUtils.h"

namespace {

namespace fs = std::filesystem;
using photos::Rgb;

// Two of these colours differ by at least 190 in some channel, so a pixel within a tolerance of 40
// or 50 can match one of them at most, even after JPEG coding and scaling.
constexpr Rgb kRed = {230, 30, 30};
constexpr Rgb kGreen = {30, 200, 30};
constexpr Rgb kBlue = {30, 30, 220};
constexpr Rgb kWhite = {245, 245, 245};

// status stays -1 when the command could not be started or the shell was ended by a signal;
// otherwise it is the exit code. output holds standard output and standard error together.
struct ToolRun {
    int status = -1;
    std::string output;
};

// The command goes through the shell, so arguments need quoting. In a pipeline the added 2>&1
// belongs to the last program, whose exit code is also the one returned.
ToolRun run(const std::string& command) {
    ToolRun result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) result.output += buffer;
    // pclose waits for the shell to end, so it comes after the output has been read to its end;
    // closing earlier could cut the program off while it still writes.
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Keeps spaces and $ from the shell. The text itself must not contain a single quote, which would
// end the quoting.
std::string quoted(const std::string& s) { return "'" + s + "'"; }

// Photos that show red, green / blue, white when upright, stored turned a quarter
// (orientation 6, as a phone held upright writes them) and flat.
std::string writePhotos(const TempDir& dir, int count, int width, int height) {
    const std::string folder = dir.path() + "Summer/";
    for (int i = 0; i < count; ++i) {
        photos::JpegSpec spec;
        // Even photos are stored turned, with the sides swapped so that they are width by height
        // once upright: for 1600 by 1200, photo 0 is stored as 1200 by 1600 with orientation 6 and
        // photo 1 as 1600 by 1200 with orientation 1.
        const bool turned = i % 2 == 0;
        spec.width = turned ? height : width;
        spec.height = turned ? width : height;
        spec.orientation = turned ? 6 : 1;
        // Orientation 6 asks for a quarter turn clockwise. Stored green, white / red, blue then
        // becomes red, green / blue, white, because the bottom left corner moves to the top left.
        // Both kinds thus look the same when upright.
        spec.colour = turned
                          ? photos::quarters(spec.width, spec.height, kGreen, kWhite, kRed, kBlue)
                          : photos::quarters(spec.width, spec.height, kRed, kGreen, kBlue, kWhite);
        // Names start at 10 so that they all have two digits and sort by name in the order they
        // were written, for up to 90 photos.
        dir.write("Summer/" + std::to_string(i + 10) + ".jpg", photos::makeJpeg(spec));
    }
    return folder;
}

// storage must end in a slash; the result does too, so callers append names directly.
std::string selfDirOf(const std::string& storage) {
    return storage + "Brumo/com.tessarion.jigsaw/";
}

// How far from (x, y) the picture reaches along (dx, dy) before the board shows.
int reach(const plat::Image& shot, int x, int y, int dx, int dy) {
    // A pixel counts as picture when it is near one of the four photo colours. The tolerance is
    // wider than near()'s default of 40, so blurred or scaled edges end the count less early.
    const auto onPicture = [&](int px, int py) {
        const Rgb c = packtest::pixelAt(shot, px, py);
        for (Rgb q : {kRed, kGreen, kBlue, kWhite})
            if (packtest::near(c, q, 50)) return true;
        return false;
    };
    int n = 0;
    // The bounds are tested before onPicture, since pixelAt would read outside the image
    // otherwise. The start pixel is taken as given and not counted, so the result is 0 when its
    // neighbour is already board or off the screen.
    while (x + dx * (n + 1) >= 0 && x + dx * (n + 1) < shot.getWidth() && y + dy * (n + 1) >= 0 &&
           y + dy * (n + 1) < shot.getHeight() && onPicture(x + dx * (n + 1), y + dy * (n + 1)))
        ++n;
    return n;
}

TEST(PackTool, APackageMadeForTheStorageShowsUprightAndSquareAndPlaysToAWin) {
    TempDir dir;
    const std::string photosFolder = writePhotos(dir, 3, 1600, 1200);
    const std::string storage = dir.path() + "storage/";
    const ToolRun pack = run(quoted(TESSARION_PACK) + " " + quoted(photosFolder) +
                             " --name Summer --scale 1 --storage " + quoted(storage));
    ASSERT_EQ(pack.status, 0) << pack.output;
    EXPECT_NE(pack.output.find("packing 3/3"), std::string::npos) << pack.output;

    // The mode selection's "Picture Packs" leads to the package selection, where the new
    // package follows the built-in one; the tile swap is the mode.
    const std::string shot = dir.path() + "level.png";
    // The doubled backslashes leave \n in the text, which the shell's printf turns into line ends.
    // The script is printf's format and stands in single quotes, so the path put into it must hold
    // no percent sign or single quote.
    const std::string script =
        "frames 3\\ntap 160 170\\nwait 0.2\\ntap 170 285\\nwait 0.2\\n"
        "key back\\nwait 0.2\\ntap 160 28\\nwait 0.2\\n"
        "expect-scene CPackageScene\\ntap 265 403\\nwait 0.2\\n"
        "expect-scene CLevelScene\\nshot " +
        shot +
        "\\ntap 160 85\\nwait 0.2\\nexpect-scene Mode1::CPlayScene\\n"
        "autoplay\\nwait 0.5\\nexpect-audio victory.mp3\\n";
    const ToolRun game = run("printf '" + script + "' | " + quoted(TESSARION_SHOT) +
                             " --no-downloads --size 320x480 --storage " + quoted(storage) + " -");
    ASSERT_EQ(game.status, 0) << game.output;
    // The output names the package, which shows that the win was in the new one and not in the
    // built-in one.
    EXPECT_NE(game.output.find("play1,Summer_1_"), std::string::npos) << game.output;

    plat::Image levels;
    ASSERT_TRUE(levels.initWithPngFile(shot));
    // The carousel's picture is centred at (160, 130) from the top of the screen.
    const int cx = 160, cy = 130;
    const struct {
        int dx, dy;
        Rgb want;
    } quarters[] = {{-50, -50, kRed}, {50, -50, kGreen}, {-50, 50, kBlue}, {50, 50, kWhite}};
    // An offset of 50 each way lands well inside a quarter. A turned photo shown as it is stored
    // would have green at the top left in place of red and fail here.
    for (const auto& q : quarters) {
        const Rgb seen = packtest::pixelAt(levels, cx + q.dx, cy + q.dy);
        EXPECT_TRUE(packtest::near(seen, q.want))
            << q.dx << ", " << q.dy << ": " << packtest::describe(seen);
    }
    // From inside the outer quarters out to the picture's edges.
    const int wide =
        reach(levels, cx - 50, cy - 50, -1, 0) + 100 + reach(levels, cx + 50, cy - 50, 1, 0);
    const int tall =
        reach(levels, cx - 50, cy - 50, 0, -1) + 100 + reach(levels, cx - 50, cy + 50, 0, 1);
    // The start points alone contribute 100, so the lower bound makes sure that the picture really
    // extends beyond them. The photos are 4:3, so equal sides mean that the picture was cropped or
    // squeezed to a square.
    EXPECT_GT(wide, 150);
    EXPECT_NEAR(wide, tall, 2);
}

TEST(PackTool, RefusesBadNamesAndCommandsWithTheReason) {
    TempDir dir;
    const std::string photosFolder = writePhotos(dir, 1, 800, 600);
    const std::string storage = quoted(dir.path() + "storage/");
    // Status 1 stands for a name the tool refuses and 2 for a wrong command line. The last case is
    // a name that is refused with --server because of its space, although a space is accepted in a
    // package name elsewhere.
    const struct {
        std::string arguments;
        int status;
        const char* says;
    } cases[] = {
        {"--name '' --storage " + storage, 1, "the name is empty"},
        {"--name .. --storage " + storage, 1, "no folder name"},
        {"--name a/b --storage " + storage, 1, "slash"},
        {"--name @Mine --storage " + storage, 1, "\"@\""},
        {"--name \"$(printf 'a\\tb')\" --storage " + storage, 1, "control characters"},
        {"--name " + std::string(65, 'x') + " --storage " + storage, 1, "longer than 64"},
        {"--name Mine", 2, "give one of --storage and --server"},
        {"--name Mine --storage " + storage + " --server " + storage, 2, "give one of"},
        {"--storage " + storage, 2, "--name is missing"},
        {"--name Mine --storage " + storage + " --scale 3", 2, "--scale takes 1 or 2"},
        {"--name 'My Photos' --server " + storage, 1, "letters, digits"},
    };
    // The arguments are passed to the shell as they stand, so the quotes in the table are removed
    // and the printf case becomes a name with a real tab in it.
    for (const auto& c : cases) {
        const ToolRun r =
            run(quoted(TESSARION_PACK) + " " + quoted(photosFolder) + " " + c.arguments);
        EXPECT_EQ(r.status, c.status) << c.arguments << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.arguments << "\n" << r.output;
    }
    // Had a/b been taken as a path, a folder named a would have been left behind.
    EXPECT_FALSE(fs::exists(dir.path() + "storage/Brumo/com.tessarion.jigsaw/a"));

    // A missing photo is skipped with a notice rather than ending the run at once; the failure
    // comes from having no picture left.
    const ToolRun empty = run(quoted(TESSARION_PACK) + " " + quoted(dir.path() + "nothing.jpg") +
                              " --name Mine --storage " + storage);
    EXPECT_EQ(empty.status, 1);
    EXPECT_NE(empty.output.find("nothing.jpg: skipped, no such file"), std::string::npos);
    EXPECT_NE(empty.output.find("no picture to pack"), std::string::npos) << empty.output;

    const std::string install =
        quoted(TESSARION_PACK) + " " + quoted(photosFolder) + " --name Mine --storage " + storage;
    // The same command succeeds, then is refused because the package exists, then succeeds again
    // with --replace, so the order of these runs matters.
    ASSERT_EQ(run(install).status, 0);
    const ToolRun again = run(install);
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.output.find("installed already (--replace replaces it)"), std::string::npos);
    EXPECT_EQ(run(install + " --replace").status, 0);
}

// The entries of a zip archive by name.
std::map<std::string, std::string> zipEntries(const std::string& path) {
    std::map<std::string, std::string> entries;
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &error);
    // An archive that cannot be opened gives an empty map, which the callers' checks on size or
    // count then report.
    if (!z) return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        // st.size is the unpacked size, so the buffer takes the whole entry in one read.
        std::string bytes(st.size, '\0');
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
        entries[st.name] = bytes;
    }
    // Closes the archive without writing anything back, which suits one that was opened for
    // reading.
    zip_discard(z);
    return entries;
}

// Opens a copy in place and returns its text, or "" when the container cannot be opened, so a
// search in the result fails and the test with it.
std::string openText(const std::string& container) {
    std::vector<unsigned char> bytes(container.begin(), container.end());
    if (!Crypt::OpenContainer(bytes, Crypt::ContainerKey())) return "";
    return std::string(bytes.begin(), bytes.end());
}

TEST(PackTool, ServerContentGetsTheArchiveAndTheRecordAtBothScalesBesideWhatWasThere) {
    TempDir dir;
    const std::string content = dir.path() + "server/";
    // The tool rewrites the content it is pointed at, so it works on a copy and leaves the shared
    // server folder as it was.
    fs::copy(TESSARION_SERVER_DIR, content, fs::copy_options::recursive);
    const std::string photosFolder = writePhotos(dir, 2, 1400, 1300);
    const std::string command = quoted(TESSARION_PACK) + " " + quoted(photosFolder) +
                                " --name Summer --server " + quoted(content);
    for (int pass = 0; pass < 2; ++pass) {  // a second run replaces its own record
        const ToolRun r = run(command);
        ASSERT_EQ(r.status, 0) << r.output;
    }
    for (int scale : {1, 2}) {
        const std::string jigsaw = content + std::to_string(scale) + "/jigsaw/";
        const auto archive = zipEntries(jigsaw + "packages/Summer.zip");
        // Two pictures and the thumbnail. Stopping here on a wrong count also covers an archive
        // that did not open, for which at() below would throw.
        ASSERT_EQ(archive.size(), 3u) << scale;
        const plat::Image picture = packtest::openPicture(pack::Bytes(
            archive.at("Summer/1.jpg.cpt").begin(), archive.at("Summer/1.jpg.cpt").end()));
        // One run has to fill both scales: 300 pixels wide for scale 1 and 600 for scale 2.
        EXPECT_EQ(picture.getWidth(), 300 * scale);
        EXPECT_EQ(archive.count("Summer/thumb.jpg.cpt"), 1u);

        const auto info = zipEntries(jigsaw + "info.zip");
        EXPECT_EQ(info.count("Summer.jpg.cpt"), 1u);
        EXPECT_EQ(info.count("NightSky.jpg.cpt"), 1u);
        const std::string catalogue = openText(info.at("remotepackage.txt.cpt"));
        EXPECT_NE(catalogue.find("name=NightSky,"), std::string::npos) << catalogue;
        const std::size_t at = catalogue.find("name=Summer,count=2,");
        ASSERT_NE(at, std::string::npos) << catalogue;
        // Searching on from just past the first match finds a second record if the second pass
        // added one instead of replacing its own.
        EXPECT_EQ(catalogue.find("name=Summer,", at + 1), std::string::npos) << catalogue;
        // The record has to stand before the last closing brace, inside the list and not appended
        // after it.
        EXPECT_LT(at, catalogue.rfind('}'));
    }
}

// tessarion-catalogue serving content on a free loopback port for as long as it lives.
class CatalogueServer {
public:
    // Starts the server with its standard output on a pipe and reads the address from its first
    // line. url() stays empty if a step fails, so callers check it before use.
    explicit CatalogueServer(const std::string& content) {
        int out[2];
        if (pipe(out) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            const int null = ::open("/dev/null", O_WRONLY);
            dup2(null, STDERR_FILENO);
            // execl returns only when it fails. _exit then ends the child without running the exit
            // handlers or flushing the buffers it copied from the test process.
            execl(TESSARION_CATALOGUE, TESSARION_CATALOGUE, "--port", "0", "--content",
                  content.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        ::close(out[1]);
        // The server prints "listening on URL" once it takes connections.
        FILE* lines = fdopen(out[0], "r");
        char line[512] = {};
        // This waits for the first line. The parent has closed its own write end, so a server that
        // ends without printing gives end of file here instead of blocking.
        if (lines && std::fgets(line, sizeof line, lines)) {
            const std::string text = line;
            const std::string prefix = "listening on ";
            // Takes what follows the prefix; the loop then drops the line end, which would
            // otherwise split the game's command line.
            if (text.rfind(prefix, 0) == 0) m_url = text.substr(prefix.size());
            while (!m_url.empty() && std::isspace(static_cast<unsigned char>(m_url.back())))
                m_url.pop_back();
        }
        if (lines) std::fclose(lines);
    }
    ~CatalogueServer() {
        // The test for a real child matters: kill with -1 would signal all the processes the user
        // may signal. Waiting afterwards reaps the server, so it is gone when the destructor
        // returns.
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    const std::string& url() const { return m_url; }

private:
    pid_t m_pid = -1;
    std::string m_url;
};

TEST(PackTool, APackageAddedToTheServerIsDownloadedAndPlayed) {
    TempDir dir;
    const std::string content = dir.path() + "server/";
    fs::copy(TESSARION_SERVER_DIR, content, fs::copy_options::recursive);
    const ToolRun r = run(quoted(TESSARION_PACK) + " " + quoted(writePhotos(dir, 2, 1400, 1300)) +
                          " --name Summer --server " + quoted(content));
    ASSERT_EQ(r.status, 0) << r.output;
    // Declared after dir and therefore destroyed before it, so the server has stopped by the time
    // its content folder's owner is destroyed.
    const CatalogueServer server(content);
    ASSERT_FALSE(server.url().empty());

    // The download centre's fifth card is the new package; once it is in, the package
    // selection lists it after the built-in one.
    const std::string script =
        "frames 3\\ntap 160 170\\nwait 0.2\\ntap 170 285\\nwait 0.2\\nkey back\\n"
        "wait 0.2\\ntap 160 28\\nwait 0.2\\ntap 53 403\\nwait 0.2\\nkey back\\n"
        "wait 0.2\\ntap 53 403\\nwait 0.2\\nexpect-scene CShopScene\\ntap 160 143\\n"
        "wait-downloads\\nwait 0.2\\nkey back\\nwait 0.2\\nexpect-scene CPackageScene\\n"
        "tap 265 403\\nwait 0.2\\nexpect-scene CLevelScene\\ntap 160 85\\nwait 0.2\\n"
        "expect-scene Mode1::CPlayScene\\nautoplay\\nwait 0.5\\nexpect-audio victory.mp3\\n";
    const ToolRun game =
        run("printf '" + script + "' | " + quoted(TESSARION_SHOT) + " --size 320x480 --storage " +
            quoted(dir.path() + "storage/") + " --catalogue " + server.url() + " -");
    ASSERT_EQ(game.status, 0) << game.output;
    // The address in the line ties the download to the server started here, and the name to the
    // new package.
    EXPECT_NE(game.output.find("download done " + server.url() + "jigsaw/file.php?name=Summer&"),
              std::string::npos)
        << game.output;
    EXPECT_NE(game.output.find("play1,Summer_1_"), std::string::npos) << game.output;
}

TEST(PackTool, KillsAtRandomMomentsLeaveTheOldStateOrTheWholePackage) {
    TempDir dir;
    const std::string photosFolder = writePhotos(dir, 6, 2000, 1500);
    const std::string storage = dir.path() + "storage/";
    const std::string self = selfDirOf(storage);
    // The old state: a package of the same name with one picture.
    const std::string onePhoto = dir.write("one.jpg", photos::makeJpeg([] {
                                               photos::JpegSpec s;
                                               s.colour = [](int, int) { return kRed; };
                                               return s;
                                           }()));
    const std::vector<std::string> replace = {TESSARION_PACK, photosFolder, "--name",
                                              "Summer",       "--scale",    "1",
                                              "--storage",    storage,      "--replace"};
    // Runs the tool directly, without a shell between, so the returned pid is the tool's own and
    // SIGKILL reaches it rather than a parent shell.
    const auto start = [&](const std::vector<std::string>& args) {
        const pid_t child = fork();
        if (child == 0) {
            std::vector<char*> argv;
            // The pointers refer to the strings in args, which stay alive until execv replaces the
            // process. execv needs the null pointer at the end of the list.
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            const int null = ::open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            execv(argv[0], argv.data());
            _exit(127);
        }
        return child;
    };
    // Returns the raw wait status: 0 means a normal exit with code 0, while a killed child gives
    // another value.
    const auto finish = [](pid_t child) {
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    };
    // One undisturbed run is timed to find the range for the kills. It starts from empty storage,
    // where --replace has nothing to replace.
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(finish(start(replace)), 0);
    const auto whole = std::chrono::steady_clock::now() - t0;

    // The fixed seed repeats the same series of delays, though where the tool stands at each of
    // them still depends on the machine.
    std::mt19937 random(23);
    std::uniform_int_distribution<long> moment(
        0, long(std::chrono::duration_cast<std::chrono::microseconds>(whole).count()));
    for (int round = 0; round < 16; ++round) {
        // Each round rebuilds the old state from nothing, so what an earlier kill left cannot
        // affect it.
        fs::remove_all(storage);
        ASSERT_EQ(finish(start({TESSARION_PACK, onePhoto, "--name", "Summer", "--scale", "1",
                                "--storage", storage})),
                  0);
        const pid_t child = start(replace);
        // The tool may be done before the delay ends. Its pid is not reused until finish() reaps
        // it, so the kill is then harmless, and the status is ignored because both outcomes are
        // allowed.
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        kill(child, SIGKILL);
        finish(child);

        // Has to come before the catalogue and the folders are read: the checks below judge the
        // storage after recovery, not as the kill left it.
        pack::finishInterruptedInstalls(self);
        CPackageData catalogue;
        catalogue.LoadFromFile(self + "package", false, false);
        const PackageInfo* info = catalogue.Find("Summer");
        ASSERT_NE(info, nullptr) << round;
        // 1 is the old package and 6 the new one; a number between them would mean a mixture of
        // the two.
        ASSERT_TRUE(info->count == 1 || info->count == 6) << round << ": " << info->count;
        std::size_t files = 0;
        for (const auto& entry : fs::directory_iterator(self + "Summer")) {
            ++files;
            // Decoding each file catches one that was cut short, which counting files would miss.
            EXPECT_TRUE(
                packtest::openPicture(plat::FileUtils::getFileData(entry.path())).getWidth() > 0)
                << entry.path();
        }
        // The pictures and one thumbnail: 2 files for the old package, 7 for the new one.
        // Comparing with the catalogue's count shows that record and folder belong to the same
        // state.
        EXPECT_EQ(files, std::size_t(info->count) + 1) << round;
        // Working folders, whose names start with .pack-, must be gone after recovery, whichever
        // state won.
        for (const auto& entry : fs::directory_iterator(self))
            EXPECT_NE(entry.path().filename().string().rfind(".pack-", 0), 0u) << entry.path();
    }
}

}  // namespace
