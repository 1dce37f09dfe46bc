/*
 * Lists the source tree, then makes its folders and renames its files into place one by one,
 * keeping a record of both. run() stops at the first failure, and the destructor then plays the
 * records backwards; done_ is set only after the last item, so each early return leads to the
 * undo. Replaced files wait below aside under the same relative path.
 */
#include "TreeMove.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

namespace hostkit {

namespace fs = std::filesystem;

namespace {

// Keeps what it did so that a move that fails half-way can be undone, newest step first.
class TreeMove {
public:
    TreeMove(const fs::path& from, const fs::path& into, const fs::path& aside)
        : from_(from), into_(into), aside_(aside) {}
    ~TreeMove() {
        if (!done_) undo();
    }
    TreeMove(const TreeMove&) = delete;
    TreeMove& operator=(const TreeMove&) = delete;

    bool run(std::string& reason) {
        std::vector<fs::path> items;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(from_, ec), end; !ec && it != end;
             it.increment(ec)) {
            // Relative paths serve all three trees: with from_ "/s/new", "/s/new/a/b" becomes
            // "a/b". The list is complete before the first rename, since moving files would change
            // the folders being read.
            items.push_back(it->path().lexically_relative(from_));
        }
        if (ec) return fail(reason, "cannot list " + from_.string() + ": " + ec.message());
        // Folders sort before what they hold.
        std::sort(items.begin(), items.end());
        if (!makeFolder(into_, reason)) return false;
        for (const fs::path& item : items) {
            const bool ok = fs::is_directory(from_ / item, ec) ? makeFolder(into_ / item, reason)
                                                               : moveFile(item, reason);
            if (!ok) return false;
        }
        done_ = true;
        return true;
    }

private:
    struct Move {
        fs::path target;
        fs::path old;  // empty when nothing stood there before
    };

    static bool fail(std::string& reason, std::string why) {
        reason = std::move(why);
        return false;
    }
    static std::string systemError() { return std::strerror(errno); }

    // A symbolic link where a folder goes could lead the files out of into.
    bool makeFolder(const fs::path& folder, std::string& reason) {
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(folder, ec);
        if (fs::is_directory(status)) return true;
        if (fs::exists(status)) return fail(reason, folder.string() + " is not a folder");
        if (!fs::create_directory(folder, ec)) {
            return fail(reason, "cannot make " + folder.string() + ": " + ec.message());
        }
        // Only folders made here are recorded, so undo() leaves alone those that already stood in
        // into.
        made_.push_back(folder);
        return true;
    }

    bool moveFile(const fs::path& item, std::string& reason) {
        Move move{into_ / item, {}};
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(move.target, ec);
        if (fs::is_directory(status)) return fail(reason, move.target.string() + " is a folder");
        if (fs::exists(status)) {
            // Where a hard link cannot be made the old file is renamed instead, and its name is
            // then missing until the new file arrives.
            move.old = aside_ / item;
            fs::create_directories(move.old.parent_path(), ec);
            // A second link keeps the old file readable in place until the rename replaces it.
            if (::link(move.target.c_str(), move.old.c_str()) != 0 &&
                ::rename(move.target.c_str(), move.old.c_str()) != 0) {
                return fail(reason,
                            "cannot set " + move.target.string() + " aside: " + systemError());
            }
        }
        // Recorded before the rename, because the old file may already have left its place: if the
        // rename fails, undo() must still bring it back. With no old file, the unlink just finds
        // nothing to remove.
        moves_.push_back(move);
        if (::rename((from_ / item).c_str(), move.target.c_str()) != 0) {
            return fail(reason, "cannot move " + move.target.string() + ": " + systemError());
        }
        return true;
    }

    // Files go before folders, and inner folders before outer ones, because rmdir removes only
    // empty folders. New files are unlinked or overwritten, not returned to from.
    void undo() {
        for (auto it = moves_.rbegin(); it != moves_.rend(); ++it) {
            if (it->old.empty()) {
                ::unlink(it->target.c_str());
            } else {
                ::rename(it->old.c_str(), it->target.c_str());
            }
        }
        for (auto it = made_.rbegin(); it != made_.rend(); ++it) ::rmdir(it->c_str());
    }

    const fs::path& from_;
    const fs::path& into_;
    const fs::path& aside_;
    std::vector<fs::path> made_;
    std::vector<Move> moves_;
    bool done_ = false;
};

}  // namespace

bool moveTreeInto(const fs::path& from, const fs::path& into, const fs::path& aside,
                  std::string& reason) {
    // The temporary is destroyed after run() returns, so the undo is over before the caller sees
    // false.
    return TreeMove(from, into, aside).run(reason);
}

}  // namespace hostkit
