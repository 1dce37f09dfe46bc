#include "state/StateFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "plat/system/FileUtils.h"
#include "plat/system/Host.h"

bool OpenStateFile(std::ifstream& in, const std::string& path, const char* tag) {
    in.open(path, std::ios::binary);
    if (in) return true;
    const int error = errno;
    if (plat::FileUtils::isFileExist(path)) {
        plat::Host::log(tag, "cannot open %s: %s", path.c_str(), std::strerror(error));
    }
    return false;
}
