/*
 * Writes named byte buffers into a zip file, uncompressed and with one fixed timestamp. Entries
 * are only registered in the loop; zip_close does the writing. A failure on the way prints the
 * reason to stderr, returns false and discards the pending archive.
 */
#include "Archive.h"

#include <zip.h>

#include <cstdio>
#include <memory>

namespace assets {

namespace {

// 2026-01-01 00:00 UTC: any fixed time will do, the game does not look at it.
constexpr time_t kStamp = 1767225600;

struct Discard {
    void operator()(zip_t* z) const { zip_discard(z); }
};

bool fail(const std::string& path, const char* why) {
    std::fprintf(stderr, "tessarion-assets: cannot write %s: %s\n", path.c_str(), why);
    return false;
}

}  // namespace

bool writeArchive(const std::string& path, const ArchiveEntries& entries) {
    int error = 0;
    std::unique_ptr<zip_t, Discard> z(zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!z) return fail(path, "cannot create the archive");
    for (const auto& [name, bytes] : entries) {
        // The archive keeps the buffer until zip_close, and entries outlive it.
        zip_source_t* src = zip_source_buffer(z.get(), bytes.data(), bytes.size(), 0);
        const zip_int64_t index =
            src ? zip_file_add(z.get(), name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
        // libzip owns the source only once the add succeeds, so it is freed here. A name that
        // occurs twice also ends up here, as overwriting was not requested.
        if (index < 0) {
            zip_source_free(src);
            return fail(path, zip_strerror(z.get()));
        }
        if (zip_set_file_compression(z.get(), zip_uint64_t(index), ZIP_CM_STORE, 0) != 0 ||
            zip_file_set_mtime(z.get(), zip_uint64_t(index), kStamp, 0) != 0)
            return fail(path, zip_strerror(z.get()));
    }
    if (zip_close(z.get()) != 0) return fail(path, zip_strerror(z.get()));
    // A successful zip_close has already freed the handle, so Discard must not run on it.
    z.release();
    return true;
}

}  // namespace assets
