#include "render/CallList.h"

#include <algorithm>
#include <utility>

namespace plat {

namespace {

// An own block is started anew once it holds more than twice the calls still in use, and more
// than this many.
constexpr std::size_t kWasteAllowed = 256;

}  // namespace

void CallBlock::add(const DrawCommand& command) {
    if (command.kind == DrawCommand::Kind::Clip) clips.push_back(std::uint32_t(calls.size()));
    calls.push_back(command);
}

CallList::CallList() : own_(std::make_shared<CallBlock>()) {}

void CallList::clear() {
    stretches_.clear();
    size_ = 0;
    // Nobody else holds the block: its room is used again.
    if (own_.use_count() == 1) {
        own_->calls.clear();
        own_->clips.clear();
    } else {
        own_ = std::make_shared<CallBlock>();
    }
}

void CallList::swap(CallList& other) noexcept {
    own_.swap(other.own_);
    stretches_.swap(other.stretches_);
    std::swap(size_, other.size_);
}

void CallList::add(const DrawCommand& command) {
    own_->add(command);
    const auto at = std::uint32_t(own_->calls.size());
    addStretch(own_, at - 1, at);
}

void CallList::addStretch(const std::shared_ptr<const CallBlock>& block, std::uint32_t from,
                          std::uint32_t to) {
    if (from >= to) return;
    size_ += to - from;
    if (!stretches_.empty()) {
        Stretch& last = stretches_.back();
        if (last.block == block && last.to == from) {
            last.to = to;
            return;
        }
    }
    stretches_.push_back({block, from, to});
}

void CallList::addFirst(const CallList& other, std::uint32_t count) {
    for (const Stretch& s : other.stretches_) {
        if (count == 0) return;
        const std::uint32_t length = std::min(s.to - s.from, count);
        addStretch(s.block, s.from, s.from + length);
        count -= length;
    }
}

void CallList::addFrom(const CallList& other, std::uint32_t from) {
    renewOwnBlockIfWasted();
    std::uint32_t at = 0;
    for (const Stretch& s : other.stretches_) {
        const std::uint32_t length = s.to - s.from;
        if (at + length > from) {
            const std::uint32_t first = s.from + (from > at ? from - at : 0);
            if (s.block == other.own_) {
                // The other list reuses its own block: these calls must be kept here.
                const auto start = std::uint32_t(own_->calls.size());
                for (std::uint32_t i = first; i < s.to; ++i) own_->add(s.block->calls[i]);
                addStretch(own_, start, std::uint32_t(own_->calls.size()));
            } else {
                addStretch(s.block, first, s.to);
            }
        }
        at += length;
    }
}

void CallList::truncate(std::uint32_t count) {
    if (count >= size_) return;
    std::uint32_t at = 0;
    std::size_t i = 0;
    for (; i < stretches_.size() && at < count; ++i) {
        Stretch& s = stretches_[i];
        const std::uint32_t length = s.to - s.from;
        if (at + length > count) s.to = s.from + (count - at);
        at += s.to - s.from;
    }
    stretches_.resize(i);
    size_ = count;
}

void CallList::renewOwnBlockIfWasted() {
    std::size_t used = 0;
    for (const Stretch& s : stretches_)
        if (s.block == own_) used += s.to - s.from;
    const std::size_t held = own_->calls.size();
    if (held == 0 || (used > 0 && (held <= kWasteAllowed || held <= 2 * used))) return;
    // The stretches that use the old block keep it. Two blocks taking turns serve a subtree that
    // is drawn anew every frame: the last frame holds one, this frame fills the other.
    if (spare_ && spare_.use_count() == 1) {
        spare_->calls.clear();
        spare_->clips.clear();
        own_.swap(spare_);
    } else {
        spare_ = std::move(own_);
        own_ = std::make_shared<CallBlock>();
    }
}

const DrawCommand* CallList::lastClipBefore(std::uint32_t count) const {
    std::uint32_t at = size_;
    for (auto s = stretches_.rbegin(); s != stretches_.rend(); ++s) {
        at -= s->to - s->from;
        if (at >= count) continue;
        // Clips of the block within the part of the stretch before count.
        const std::uint32_t end = s->from + std::min(s->to - s->from, count - at);
        const std::vector<std::uint32_t>& clips = s->block->clips;
        auto after = std::lower_bound(clips.begin(), clips.end(), end);
        if (after != clips.begin() && *(after - 1) >= s->from)
            return &s->block->calls[*(after - 1)];
    }
    return nullptr;
}

std::uint32_t commonLength(const CallList& a, const CallList& b) {
    std::uint32_t same = 0;
    std::size_t i = 0, j = 0;
    std::uint32_t x = 0, y = 0;  // how far into a's stretch i and b's stretch j
    while (i < a.stretches_.size() && j < b.stretches_.size()) {
        const CallList::Stretch& s = a.stretches_[i];
        const CallList::Stretch& t = b.stretches_[j];
        const std::uint32_t left = s.to - s.from - x, right = t.to - t.from - y;
        std::uint32_t step = 1;
        if (s.block == t.block && s.from + x == t.from + y) {
            step = std::min(left, right);
        } else if (s.block->calls[s.from + x] != t.block->calls[t.from + y]) {
            break;
        }
        same += step;
        x += step;
        y += step;
        if (x == s.to - s.from) ++i, x = 0;
        if (y == t.to - t.from) ++j, y = 0;
    }
    return same;
}

}  // namespace plat
