#include "plat/core/AutoreleasePool.h"

#include <algorithm>

#include "plat/core/Ref.h"
#include "plat/system/Runtime.h"

namespace plat {

AutoreleasePool& AutoreleasePool::instance() { return Runtime::current().pool(); }

void AutoreleasePool::addObject(Ref* object) {
    if (object) objects_.push_back(object);
}

void AutoreleasePool::drain() {
    // Releasing can destroy objects whose destructors autorelease others; those are
    // collected into objects_ again and released in the next round.
    while (!objects_.empty()) {
        draining_.swap(objects_);
        for (Ref* object : draining_) object->release();
        draining_.clear();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace plat
