#include "OutputFile.h"

#include <unistd.h>

#include <algorithm>

namespace hostkit {

// "e" keeps the descriptor out of programs the host starts (xdg-open).
OutputFile::OutputFile(const std::string& path) : file_(std::fopen(path.c_str(), "wbe")) {
    // Callers write large blocks; unbuffered, a partial file shows all that has arrived.
    if (file_) std::setvbuf(file_.get(), nullptr, _IONBF, 0);
}

bool OutputFile::write(const void* data, std::size_t size) {
    if (!file_) return false;
    if (reserved_ > 0 && written_ + size > reserved_ &&
        !reserve(std::max(2 * reserved_, written_ + size))) {
        return false;
    }
    if (std::fwrite(data, 1, size, file_.get()) != size) return false;
    written_ += size;
    return true;
}

bool OutputFile::reserve(std::uint64_t size) {
    if (!file_ || size == 0) return file_ != nullptr;
    if (::ftruncate(::fileno(file_.get()), static_cast<off_t>(size)) != 0) return false;
    reserved_ = size;
    return true;
}

bool OutputFile::finish() {
    if (!file_) return false;
    if (reserved_ > 0 && reserved_ != written_ &&
        ::ftruncate(::fileno(file_.get()), static_cast<off_t>(written_)) != 0) {
        std::fclose(file_.release());
        return false;
    }
    bool ok = std::fflush(file_.get()) == 0 && ::fsync(::fileno(file_.get())) == 0;
    ok = std::fclose(file_.release()) == 0 && ok;
    return ok;
}

}  // namespace hostkit
