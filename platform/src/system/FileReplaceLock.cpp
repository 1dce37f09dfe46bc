/*
 * Hands out one mutex for the whole process, made on first use.
 */
#include "FileReplaceLock.h"

namespace plat {

std::recursive_mutex& fileReplaceLock() {
    static std::recursive_mutex lock;
    return lock;
}

}  // namespace plat
