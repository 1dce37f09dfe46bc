// The catalogue server's content: packages, their catalogue and the more-games list, each
// as the archive the game downloads and unpacks beside it.
#include "ServerContent.h"

#include "Archive.h"
#include "ServerPictures.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace assets {

namespace {

// The server's catalogue is newer than the one the game ships (version 1).
constexpr int kCatalogueVersion = 2;

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Runs job(0) .. job(count - 1) on a few threads; the jobs share nothing but their output.
template <typename Job>
void inParallel(int count, const Job& job) {
    // The shared counter hands out the work: next++ is atomic, so each index goes to exactly one
    // thread, and a thread that finishes early simply takes another.
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    // hardware_concurrency() may return 0 when the count is unknown; the outer max still gives one
    // worker then.
    const unsigned n = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    for (unsigned t = 0; t < n; ++t)
        workers.emplace_back([&] {
            for (int i = next++; i < count; i = next++) job(i);
        });
    // The threads hold references to next and job, so they must end before this frame does.
    // Joining also makes their results visible to the caller, which reads them without a lock.
    for (auto& w : workers) w.join();
}

// The record line of a package as the game's catalogue writer lays it out.
std::string recordLine(const ServerPackage& p) {
    // Reef, for example, gives a tab and then
    // id=12,name=Reef,count=12,version=2,price=0,location=,url= with the last two values left
    // empty. The caller adds the line break.
    return "\tid=" + std::to_string(p.id) + ",name=" + p.name +
           ",count=" + std::to_string(p.count) + ",version=" + std::to_string(p.version) +
           ",price=0,location=,url=";
}

// Shows pictures 0, 2, 4 and 6 in a two by two grid. The modulo lets a package with fewer than
// seven pictures repeat some, but the list must not be empty.
Pixels thumbnail(const std::vector<Pixels>& pictures, int scale) {
    Canvas canvas(100, 100, scale);
    cairo_t* cr = canvas.cr();
    cairo_rectangle(cr, 0, 0, 100, 100);
    setColour(cr, hex(0x20242C));
    cairo_fill(cr);
    // Cells are 46 wide and start at 3 and 51, which leaves a margin of 3 at the edges and a gap
    // of 2 between them.
    for (int k = 0; k < 4; ++k)
        paintPicture(cr, pictures[std::size_t(k * 2) % pictures.size()], 3 + (k % 2) * 48,
                     3 + (k / 2) * 48, 46, 46);
    return canvas.rgb();
}

// One large picture and two small ones on a dark board; the scene prints the title.
Pixels infoPicture(const std::vector<Pixels>& pictures, int scale) {
    Canvas canvas(100, 80, scale);
    cairo_t* cr = canvas.cr();
    cairo_rectangle(cr, 0, 0, 100, 80);
    fillVertical(cr, 0, 80, hex(0x39424E), hex(0x14181E));
    const std::size_t n = pictures.size();
    cairo_rectangle(cr, 5, 7, 62, 66);
    setColour(cr, hex(0xF5F0E6));
    cairo_fill(cr);
    paintPicture(cr, pictures[0], 8, 10, 56, 60);
    for (int k = 0; k < 2; ++k) {
        // The light frames span y 8 to 38 and 41 to 71; the picture is inset by 2 on each side, so
        // the frame shows as a border.
        cairo_rectangle(cr, 70, 8 + k * 33, 26, 30);
        setColour(cr, hex(0xF5F0E6));
        cairo_fill(cr);
        // The indices are 3 and 8 modulo n. With packages of 12 or 16 pictures both differ from
        // picture 0, which fills the large frame.
        paintPicture(cr, pictures[(std::size_t(k) * 5 + 3) % n], 72, 10 + k * 33, 22, 26);
    }
    return canvas.rgb();
}

// The slug goes into both the icon's file name and the game's address, so it must suit both. The
// colour is 0xRRGGBB and fills the badge.
struct MoreGame {
    const char* name;
    const char* slug;
    std::uint32_t colour;
};

// The order matters: a game's position is the case number moreIcon() switches on. Moving a row
// gives it another emblem, and a seventh row would get the cloud cake.
const MoreGame kMoreGames[] = {
    {"Kite Runner Skies", "kite-skies", 0x4CC9F0},  {"Lantern Maze", "lantern-maze", 0xF77F00},
    {"Pebble Stack", "pebble-stack", 0x90BE6D},     {"Comet Chase", "comet-chase", 0x7209B7},
    {"Tidepool Match", "tidepool-match", 0x2A9D8F}, {"Cloud Bakery", "cloud-bakery", 0xF28482},
};

// A round badge with a different emblem for every game.
Pixels moreIcon(int index, int scale) {
    Canvas canvas(64, 64, scale);
    cairo_t* cr = canvas.cr();
    // JPEG icons have no alpha: the corners take the same cream as the shipped icons, so
    // the list's icon column reads as one light panel.
    cairo_rectangle(cr, 0, 0, 64, 64);
    setColour(cr, hex(0xFFF8EC));
    cairo_fill(cr);
    // cairo_arc joins its start to any current point with a line, so a separate circle needs an
    // empty path.
    cairo_new_path(cr);
    cairo_arc(cr, 32, 32, 28, 0, 2 * M_PI);
    setColour(cr, hex(kMoreGames[index].colour));
    cairo_fill(cr);
    setColour(cr, Colour{1, 1, 1, 0.95});
    cairo_set_line_width(cr, 3);
    switch (index) {
        case 0:  // kite
            cairo_move_to(cr, 32, 12);
            cairo_line_to(cr, 46, 30);
            cairo_line_to(cr, 32, 44);
            cairo_line_to(cr, 18, 30);
            cairo_close_path(cr);
            cairo_fill(cr);
            cairo_move_to(cr, 32, 44);
            cairo_curve_to(cr, 26, 50, 38, 54, 30, 58);
            cairo_stroke(cr);
            break;
        case 1:  // maze
            // Three rings of radius 8, 14 and 20, each with an opening of 0.5 radians. The r * 0.1
            // term turns the opening by 0.6 radians from ring to ring: it starts at 0.9, 1.5 and
            // 2.1.
            for (int r = 8; r <= 20; r += 6) {
                cairo_new_path(cr);
                cairo_arc(cr, 32, 32, r, 0.6 + r * 0.1, 2 * M_PI + 0.1 + r * 0.1);
                cairo_stroke(cr);
            }
            break;
        case 2:  // stacked pebbles
            for (int k = 0; k < 3; ++k) {
                cairo_save(cr);
                cairo_translate(cr, 32, 46 - k * 12);
                // A unit circle under this scale becomes a pebble 10 high, with half-widths of 14,
                // 11 and 8 from the bottom up. Centres are 12 apart, so a gap of 2 remains. The
                // path survives cairo_restore, which is why the fill can follow it.
                cairo_scale(cr, 14 - k * 3, 5);
                cairo_new_path(cr);
                cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
                cairo_restore(cr);
                cairo_fill(cr);
            }
            break;
        case 3:  // comet
            cairo_new_path(cr);
            cairo_arc(cr, 40, 24, 7, 0, 2 * M_PI);
            cairo_fill(cr);
            for (int k = 0; k < 3; ++k) {
                cairo_move_to(cr, 36 - k * 2, 28 + k * 3);
                cairo_line_to(cr, 16 - k * 2, 46 + k * 2);
            }
            cairo_stroke(cr);
            break;
        case 4:  // shell
            // Seven ribs fan out from the hinge at (32, 46). They are stroked as one path, so the
            // slightly transparent white does not build up where they meet.
            for (int k = -3; k <= 3; ++k) {
                cairo_move_to(cr, 32, 46);
                cairo_line_to(cr, 32 + k * 5, 18 + std::abs(k) * 2);
            }
            cairo_stroke(cr);
            cairo_new_path(cr);
            cairo_arc(cr, 32, 46, 17, M_PI * 1.12, M_PI * 1.88);
            cairo_stroke(cr);
            break;
        default:  // cloud cake
            for (int k = 0; k < 3; ++k) {
                cairo_new_path(cr);
                cairo_arc(cr, 22 + k * 10, 30 - (k % 2) * 6, 9, 0, 2 * M_PI);
                cairo_fill(cr);
            }
            cairo_rectangle(cr, 16, 34, 32, 12);
            cairo_fill(cr);
    }
    return canvas.rgb();
}

// Collects the result of a whole run. A failed archive clears the flag for good, but later
// archives are still attempted.
class Writer {
public:
    // Paths are built by joining strings, so the root must end in a slash. An empty root stays
    // empty and gives paths relative to the working directory.
    explicit Writer(std::string root) : m_root(std::move(root)) {
        if (!m_root.empty() && m_root.back() != '/') m_root += '/';
    }
    // Writes an archive to ROOT/<scale>/name.
    void archive(int scale, const std::string& name, const ArchiveEntries& entries) {
        // The name may hold directories of its own, as in jigsaw/packages/Reef.zip, so the parent
        // is taken from the full path.
        const std::filesystem::path path = m_root + std::to_string(scale) + "/" + name;
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) std::fprintf(stderr, "tessarion-assets: cannot make %s\n", path.c_str());
        // When the directory could not be made, the short circuit skips the write and still
        // records the failure.
        if (ec || !writeArchive(path.string(), entries)) m_ok = false;
    }
    bool ok() const { return m_ok; }

private:
    std::string m_root;
    std::atomic<bool> m_ok{true};
};

void writePackages(Writer& out, int scale) {
    const auto& packages = serverPackages();
    // One flat list over all packages keeps the threads busy across package borders; the present
    // table gives 56 jobs a scale.
    std::vector<std::pair<std::size_t, int>> jobs;  // package, picture index
    for (std::size_t p = 0; p < packages.size(); ++p)
        for (int i = 0; i < packages[p].count; ++i) jobs.push_back({p, i});
    // Both tables get their full size before the threads start. Each job then writes to its own
    // slot and nothing reallocates, so no lock is needed.
    std::vector<std::vector<Pixels>> pictures(packages.size());
    for (std::size_t p = 0; p < packages.size(); ++p)
        pictures[p].resize(std::size_t(packages[p].count));
    std::vector<std::vector<Bytes>> files(packages.size());
    for (std::size_t p = 0; p < packages.size(); ++p)
        files[p].resize(std::size_t(packages[p].count));
    inParallel(int(jobs.size()), [&](int j) {
        const auto [p, i] = jobs[std::size_t(j)];
        // Slots count from 0 and picture numbers from 1. The raw pixels are kept because the
        // thumbnail and the information picture are composed from them later.
        pictures[p][std::size_t(i)] = packages[p].picture(i + 1, scale);
        files[p][std::size_t(i)] = protect(encodeJpeg(pictures[p][std::size_t(i)]));
    });

    ArchiveEntries info;
    std::string catalogue =
        "Info{\nversion=" + std::to_string(kCatalogueVersion) + "\n}\nPackage{\n";
    for (std::size_t p = 0; p < packages.size(); ++p) {
        const std::string name = packages[p].name;
        ArchiveEntries entries;
        for (std::size_t i = 0; i < files[p].size(); ++i)
            entries.push_back({name + "/" + std::to_string(i + 1) + ".jpg.cpt", files[p][i]});
        entries.push_back(
            {name + "/thumb.jpg.cpt", protect(encodeJpeg(thumbnail(pictures[p], scale)))});
        out.archive(scale, "jigsaw/packages/" + name + ".zip", entries);
        info.push_back({name + ".jpg.cpt", protect(encodeJpeg(infoPicture(pictures[p], scale)))});
        catalogue += recordLine(packages[p]) + "\n";
    }
    catalogue += "}\n";
    // The catalogue is complete only after the loop, yet goes in as the archive's first entry.
    info.insert(info.begin(), {"remotepackage.txt.cpt", protect(text(catalogue))});
    out.archive(scale, "jigsaw/info.zip", info);
}

void writeMoreGames(Writer& out, int scale) {
    ArchiveEntries entries;
    std::string list =
        "Info{\nversion=" + std::to_string(kCatalogueVersion) + ",random=0\n}\nGames{\n";
    int index = 0;
    for (const MoreGame& g : kMoreGames) {
        // The same string names the icon in the list and in the archive, so the two cannot drift
        // apart.
        const std::string icon = std::string("icon_") + g.slug + ".jpg";
        list +=
            "icon=" + icon + ",name=" + g.name + ",url=https://games.example.com/" + g.slug + "\n";
        // Icons go in as plain JPEG under a .jpg name; in this archive only the list passes
        // through protect(). The index advances in step with the table to pick the emblem.
        entries.push_back({icon, encodeJpeg(moreIcon(index++, scale))});
    }
    list += "}\n";
    entries.insert(entries.begin(), {"zzz.txt.cpt", protect(text(list))});
    out.archive(scale, "more/more.zip", entries);
}

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference.
// Fields run name, id, version, count, picture. A count must be at least 1, since the thumbnail
// and information picture read from the package's pictures.
const std::vector<ServerPackage>& serverPackages() {
    // Reef is offered in its second version, so a player who has the first sees an update.
    static const std::vector<ServerPackage> list = {
        {"NightSky", 11, 1, 16, nightSkyPicture},
        {"Reef", 12, 2, 12, reefPicture},
        {"Summits", 13, 1, 16, summitPicture},
        {"Mosaic", 14, 1, 12, mosaicPicture},
    };
    return list;
}

bool writeServerContent(const std::string& root) {
    Writer out(root);
    // Scale 2 is still written when scale 1 failed; the result covers both.
    for (int scale = 1; scale <= 2; ++scale) {
        writePackages(out, scale);
        writeMoreGames(out, scale);
    }
    return out.ok();
}

}  // namespace assets
