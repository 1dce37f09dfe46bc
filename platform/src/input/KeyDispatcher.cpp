#include "plat/input/KeyDispatcher.h"

#include <algorithm>
#include "plat/system/Runtime.h"

namespace plat {

KeyDispatcher& KeyDispatcher::instance() { return Runtime::current().keys(); }

void KeyDispatcher::Reg(KeyNotifier* notifier) {
    if (notifier) notifiers_.push_back(notifier);
}

void KeyDispatcher::Unreg(KeyNotifier* notifier) {
    auto it = std::find(notifiers_.begin(), notifiers_.end(), notifier);
    if (it == notifiers_.end()) return;
    std::size_t removedAt = static_cast<std::size_t>(it - notifiers_.begin());
    notifiers_.erase(it);
    // An offer in progress holds the index of the notifier it is calling; everything below
    // the removed one moved down by one.
    for (std::size_t* cursor : cursors_) {
        if (removedAt < *cursor) --*cursor;
    }
}

bool KeyDispatcher::onKeyDown(int key) {
    std::size_t pos = notifiers_.size();
    cursors_.push_back(&pos);
    bool consumed = false;
    while (pos > 0) {
        --pos;
        if (notifiers_[pos]->onKeyDown(key)) {
            consumed = true;
            break;
        }
    }
    cursors_.pop_back();
    return consumed;
}

}  // namespace plat
