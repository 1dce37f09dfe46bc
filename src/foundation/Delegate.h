#pragma once

#include <utility>

namespace fund {

// A member function bound to an object. Calling the delegate with arguments calls
// (obj->*f)(args...), so a virtual member reaches the override of obj's dynamic type.
// The object is not owned: whoever binds it keeps it alive while the delegate may run.
template <class T, class F>
class BindMember0 {
public:
    BindMember0(T* obj, F f) : object(obj), member(f) {}

    template <class... Args>
    decltype(auto) operator()(Args&&... args) const {
        return (object->*member)(std::forward<Args>(args)...);
    }

private:
    T* object;
    F member;
};

// A member function bound to an object and one argument, a copy of which is kept;
// calling the delegate calls (obj->*f)(arg). The object is not owned.
template <class T, class F, class A>
class BindMember1 {
public:
    BindMember1(T* obj, F f, A arg) : object(obj), member(f), argument(std::move(arg)) {}

    decltype(auto) operator()() const { return (object->*member)(argument); }

private:
    T* object;
    F member;
    A argument;
};

template <class T, class F>
BindMember0<T, F> Bind0(T* obj, F f) {
    return BindMember0<T, F>(obj, f);
}

template <class T, class F, class A>
BindMember1<T, F, A> Bind1(T* obj, F f, A arg) {
    return BindMember1<T, F, A>(obj, f, std::move(arg));
}

}  // namespace fund
