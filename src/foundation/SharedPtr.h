#pragma once

#include <cstdint>

namespace fund {
namespace memory {

// The reference count of one shared object. Atomic selects thread-safe counting; only
// plain counting exists, because handles live on the rendering thread.
template <bool Atomic>
class counter;

template <>
class counter<false> {
public:
    virtual ~counter() = default;

    std::int32_t count = 1;
};

template <class T, bool Atomic, bool Array>
class _shared_baseptr;

// Holds one share of an object and its counter; the last share deletes both. A handle
// made without an object holds nothing and does nothing.
template <class T>
class _shared_baseptr<T, false, false> {
public:
    struct _ptr_data {
        virtual ~_ptr_data() = default;

        T* object = nullptr;
        counter<false>* refCount = nullptr;
    };

    _shared_baseptr() = default;
    // Takes a newly created object (deleted with its last handle).
    explicit _shared_baseptr(T* object) {
        data.object = object;
        data.refCount = new counter<false>();
    }
    _shared_baseptr(const _shared_baseptr& other) : data(other.data) {
        if (data.refCount) ++data.refCount->count;
    }
    _shared_baseptr& operator=(const _shared_baseptr& other) {
        // Taken and counted up first, so assigning a handle to itself keeps the object.
        const _ptr_data shared = other.data;
        if (shared.refCount) ++shared.refCount->count;
        release();
        data = shared;
        return *this;
    }
    virtual ~_shared_baseptr() { release(); }

    // Gives up this share; the object goes with the last one.
    void release() {
        if (!data.refCount) return;
        if (data.refCount->count > 0) --data.refCount->count;
        if (data.refCount->count <= 0) {
            delete data.object;
            delete data.refCount;
        }
        data.object = nullptr;
        data.refCount = nullptr;
    }

    T* get() const { return data.object; }
    T* operator->() const { return data.object; }
    T& operator*() const { return *data.object; }

private:
    _ptr_data data;
};

}  // namespace memory

// A reference-counted owning handle for objects kept in the game's own containers.
template <class T, class Base = memory::_shared_baseptr<T, false, false>>
class stshared_ptr : public Base {
public:
    stshared_ptr() = default;
    explicit stshared_ptr(T* object) : Base(object) {}
    stshared_ptr(const stshared_ptr& other) = default;
    stshared_ptr& operator=(const stshared_ptr& other) = default;
    ~stshared_ptr() override = default;
};

}  // namespace fund
