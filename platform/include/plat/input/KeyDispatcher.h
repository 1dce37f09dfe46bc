#pragma once

#include <vector>

namespace plat {

// The device's back key.
constexpr int kKeyBack = 4;

// Something that wants key presses.
class KeyNotifier {
public:
    virtual ~KeyNotifier() = default;
    // Return true when the key is consumed; older notifiers then do not see it.
    virtual bool onKeyDown(int key) = 0;
};

// The runtime's list of key notifiers. Notifiers are not owned: Unreg one before it is
// destroyed. Registering or unregistering while a key is being offered is safe; a notifier
// registered during the offer does not see that key.
class KeyDispatcher {
public:
    static KeyDispatcher& instance();

    // Appends; a notifier registered twice stands in the list twice.
    void Reg(KeyNotifier* notifier);
    // Removes the oldest occurrence; nothing when absent.
    void Unreg(KeyNotifier* notifier);
    // Offers the key from the newest notifier to the oldest, stopping at the first that
    // returns true. Returns whether one did.
    bool onKeyDown(int key);

    std::size_t count() const { return notifiers_.size(); }

private:
    friend class Runtime;
    KeyDispatcher() = default;

    std::vector<KeyNotifier*> notifiers_;
    // Positions of the offers in progress (nested offers each keep one).
    std::vector<std::size_t*> cursors_;
};

}  // namespace plat
