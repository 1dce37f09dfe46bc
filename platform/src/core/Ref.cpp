/*
 * Counts references and deletes the object when release() drops the count to zero; autorelease()
 * leaves one release to a later drain of the pool, without retaining.
 */
#include "plat/core/Ref.h"

#include <cassert>

#include "plat/core/AutoreleasePool.h"

namespace plat {

Ref::~Ref() = default;

void Ref::retain() {
    assert(referenceCount_ > 0 && "retain() on a destroyed object");
    ++referenceCount_;
}

void Ref::release() {
    assert(referenceCount_ > 0 && "release() without a matching reference");
    if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().addObject(this);
    return this;
}

}  // namespace plat
