#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace hostkit {

// True when an archive entry name stays inside the folder it is unpacked into: relative,
// no ".." component, no backslash (which other systems read as a separator).
bool isSafeEntryName(const std::string& name);

// What one archive may unpack to. The defaults leave room for any picture package (a few
// tens of megabytes) and stop an archive that would fill the disk.
struct UnpackLimits {
    // Bytes of all entries together, counted as they are decompressed.
    std::uint64_t maxTotalBytes = 256u << 20;
    // Entries, folders included.
    std::uint64_t maxEntries = 4096;
    // Bytes of a downloaded package catalogue or more-games list archive ("info.zip",
    // "more.zip"): a catalogue, a list and their small pictures. Any other download is held
    // to maxTotalBytes.
    std::uint64_t maxListBytes = 16u << 20;
};

// The most bytes the download into path may have: maxListBytes (within maxTotalBytes) for a
// catalogue or list archive (".../Info/info.zip", ".../More/more.zip"), maxTotalBytes for
// anything else.
std::uint64_t downloadBound(const std::string& path, const UnpackLimits& limits);

// Unpacks every entry of the zip archive at archivePath into folder (ends in "/" or not),
// keeping the entry paths. The entries are written into a new folder beside folder and
// moved into it only once all of them are written, replacing files of the same names.
// Returns false, and logs the archive and the reason, when the archive cannot be read, an
// entry name is unsafe, a limit is passed, an entry is corrupt or a file cannot be written;
// folder is then as it was before.
bool unpackZip(const std::string& archivePath, const std::string& folder,
               const UnpackLimits& limits = {});

// The same unpack done a little at a time, for a host whose one thread must keep drawing
// between the steps (the page). The folder changes only in the step that finishes; an
// unpacker dropped before that leaves the folder as it was and nothing beside it.
class ZipUnpacker {
public:
    enum class State { kRunning, kDone, kFailed };

    ZipUnpacker(const std::string& archivePath, const std::string& folder,
                const UnpackLimits& limits = {});
    ~ZipUnpacker();
    ZipUnpacker(const ZipUnpacker&) = delete;
    ZipUnpacker& operator=(const ZipUnpacker&) = delete;

    // Goes on until about bytes more have been decompressed (at least one read), an entry
    // fails or the last entry is in place. kFailed is logged as unpackZip logs it, and
    // comes as soon as a limit is passed.
    State step(std::size_t bytes);
    State state() const;

private:
    struct Work;
    std::unique_ptr<Work> work_;
};

}  // namespace hostkit
