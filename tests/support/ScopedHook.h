// Sets a global hook (an installed editor, a dialog runner) for the rest of
// a scope and puts the previous one back when the scope ends, also when an
// ASSERT leaves the test early, so that no later test runs with a hook that
// points into a finished test's stack.
//
//     int asked = 0;
//     vxtest::ScopedHook editor(CPropClass::editor(), [&asked](std::string&, int) { ++asked; return true; });
//     ...
//     editor.Set(nullptr);  // another value for the same scope
#pragma once

#include <utility>

namespace vxtest {

template <class T>
class ScopedHook {
public:
    template <class V>
    ScopedHook(T& slot, V&& value) : slot_(slot), saved_(slot) {
        slot_ = std::forward<V>(value);
    }
    // Keeps the current value and restores it at the end of the scope.
    explicit ScopedHook(T& slot) : slot_(slot), saved_(slot) {}
    ~ScopedHook() { slot_ = std::move(saved_); }
    ScopedHook(const ScopedHook&) = delete;
    ScopedHook& operator=(const ScopedHook&) = delete;

    template <class V>
    void Set(V&& value) {
        slot_ = std::forward<V>(value);
    }
    const T& saved() const { return saved_; }

private:
    T& slot_;
    T saved_;
};

template <class T, class V>
ScopedHook(T&, V&&) -> ScopedHook<T>;
template <class T>
ScopedHook(T&) -> ScopedHook<T>;

}  // namespace vxtest
