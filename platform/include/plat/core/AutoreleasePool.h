#pragma once

#include <cstddef>
#include <vector>

namespace plat {

class Ref;

// Deferred release: objects handed over with Ref::autorelease() lose that reference
// when the pool is drained. The director drains it at the end of every frame, so an
// autoreleased object that nobody retained lives until then.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();

    // Takes over one reference of object.
    void addObject(Ref* object);
    // Releases every pooled reference, including ones added while draining.
    void drain();
    // Number of references waiting for the next drain.
    std::size_t size() const { return objects_.size(); }
    // True when object has at least one reference waiting in the pool.
    bool contains(const Ref* object) const;

private:
    friend class Runtime;
    AutoreleasePool() = default;
    std::vector<Ref*> objects_;
    std::vector<Ref*> draining_;
};

}  // namespace plat
