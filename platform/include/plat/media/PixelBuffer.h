#pragma once

#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace plat {

// An allocator that leaves the elements a vector grows by as they are (default-initialised)
// instead of zeroing them; elements given a value are constructed as usual.
template <typename T>
class DefaultInitAllocator : public std::allocator<T> {
public:
    template <typename U>
    struct rebind {
        using other = DefaultInitAllocator<U>;
    };

    DefaultInitAllocator() noexcept = default;
    template <typename U>
    DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}

    template <typename U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible<U>::value) {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// The bytes of a picture. A buffer sized with PixelBuffer(size) or resize(size) holds
// unspecified bytes, for a decoder or a copy that writes every one of them: zeroing a large
// atlas first costs a good part of its decode. Where zeros are wanted, ask for them:
// PixelBuffer(size, 0).
using PixelBuffer = std::vector<unsigned char, DefaultInitAllocator<unsigned char>>;

}  // namespace plat
