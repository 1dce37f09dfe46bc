#pragma once

#include <cstddef>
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
    // Flushes everything to disk and closes the file; false, with errno set, when a write,
    // the flush or the close failed.
    [[nodiscard]] bool finish();

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
};

}  // namespace hostkit
