#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace hostkit {

// A file written front to back that counts only once it is flushed to disk: a download's
// partial file, an entry in an unpacking folder. Dropping it unfinished closes the file and
// leaves it where it is; removing it is the owner's call.
class OutputFile {
public:
    // Creates path, or empties the file already there (mode 0666 less the umask).
    explicit OutputFile(const std::string& path);

    // False when the file could not be opened; errno says why.
    bool isOpen() const { return file_ != nullptr; }
    // Appends size bytes, straight to the file; false, with errno set, when they could not
    // all be written.
    [[nodiscard]] bool write(const void* data, std::size_t size);
    // Makes the file size bytes long ahead of the writes, and twice what was written whenever
    // a write would pass that; finish() cuts it to what was written. For a file system that
    // keeps each file in one block of memory (the page's): a large file is then copied a few
    // times as it grows, not at every few writes. False, with errno set, when it failed.
    [[nodiscard]] bool reserve(std::uint64_t size);
    // Flushes everything to disk and closes the file; false, with errno set, when a write,
    // the flush or the close failed.
    [[nodiscard]] bool finish();

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    std::uint64_t written_ = 0;
    std::uint64_t reserved_ = 0;  // 0 while nothing is reserved
};

}  // namespace hostkit
