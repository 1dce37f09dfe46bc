#include "OutputFile.h"

#include <unistd.h>

namespace hostkit {

// "e" keeps the descriptor out of programs the host starts (xdg-open).
OutputFile::OutputFile(const std::string& path) : file_(std::fopen(path.c_str(), "wbe")) {
    // Callers write large blocks; unbuffered, a partial file shows all that has arrived.
    if (file_) std::setvbuf(file_.get(), nullptr, _IONBF, 0);
}

bool OutputFile::write(const void* data, std::size_t size) {
    return file_ && std::fwrite(data, 1, size, file_.get()) == size;
}

bool OutputFile::finish() {
    if (!file_) return false;
    bool ok = std::fflush(file_.get()) == 0 && ::fsync(::fileno(file_.get())) == 0;
    ok = std::fclose(file_.release()) == 0 && ok;
    return ok;
}

}  // namespace hostkit
