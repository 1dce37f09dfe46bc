#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "render/DrawCommand.h"

namespace plat {

// Calls stored one after another. A block is only ever appended to, so a stretch of it, once
// written, stays as it is for as long as anyone holds the block: two stretches that start at
// the same place of the same block are the same calls as far as both reach.
struct CallBlock {
    std::vector<DrawCommand> calls;
    // Where the changes of clip are among calls, in order.
    std::vector<std::uint32_t> clips;

    void add(const DrawCommand& command);
};

// A sequence of calls made of stretches of blocks: a frame, or what a subtree drew. Calls added
// one by one go into the list's own block; stretches of other lists are taken over as they are,
// without copying their calls.
class CallList {
public:
    CallList();

    // Empties the list; its own block starts anew (a list of a node keeps what it handed out).
    void clear();
    void add(const DrawCommand& command);
    // Appends the first count calls of other.
    void addFirst(const CallList& other, std::uint32_t count);
    // Appends other's calls from `from` on; those other holds in its own block are copied into
    // this list's own block, the rest are taken over.
    void addFrom(const CallList& other, std::uint32_t from);
    // Keeps the first count calls.
    void truncate(std::uint32_t count);
    std::uint32_t size() const { return size_; }
    void swap(CallList& other) noexcept;

    // Calls [from, to) in order.
    template <class Visit>
    void forEach(std::uint32_t from, std::uint32_t to, Visit&& visit) const;
    // The last change of clip among the first count calls, or null.
    const DrawCommand* lastClipBefore(std::uint32_t count) const;
    // How many first calls a and b have in common.
    friend std::uint32_t commonLength(const CallList& a, const CallList& b);

private:
    struct Stretch {
        std::shared_ptr<const CallBlock> block;
        std::uint32_t from, to;
    };
    void addStretch(const std::shared_ptr<const CallBlock>& block, std::uint32_t from,
                    std::uint32_t to);
    // A fresh own block when most of the current one is no longer used.
    void renewOwnBlockIfWasted();

    std::shared_ptr<CallBlock> own_;
    // The own block before the last renewal, used again once nobody holds it.
    std::shared_ptr<CallBlock> spare_;
    std::vector<Stretch> stretches_;
    std::uint32_t size_ = 0;
};

template <class Visit>
void CallList::forEach(std::uint32_t from, std::uint32_t to, Visit&& visit) const {
    std::uint32_t at = 0;
    for (const Stretch& s : stretches_) {
        const std::uint32_t length = s.to - s.from;
        if (at + length > from && at < to) {
            const std::uint32_t first = s.from + (from > at ? from - at : 0);
            const std::uint32_t last = s.from + (to - at < length ? to - at : length);
            for (std::uint32_t i = first; i < last; ++i) visit(s.block->calls[i]);
        }
        at += length;
        if (at >= to) return;
    }
}

}  // namespace plat
