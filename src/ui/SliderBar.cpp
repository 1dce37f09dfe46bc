/*
 * Turns touches on a horizontal track into a whole step and draws that step with a cut fill and a
 * knob. TouchBegan decides whether the finger holds the knob or lies on the track and keeps the
 * answer in the record's tag. Moves act only on a held knob, and a release sets the value only for
 * a track touch. Both go through SetVal, the one place that changes the offset and redraws.
 */
#include "ui/SliderBar.h"

#include <algorithm>

#include "foundation/FrameMgr.h"
#include "plat/graph/SpriteFrame.h"
// The sprite's texture handle is destroyed inline, with the widget.
#include "plat/render/Texture.h"

namespace {
constexpr int kOnTrack = 0;
constexpr int kHoldsKnob = 1;
}  // namespace

CSliderBar* CSliderBar::CreateInstance(int minimum, int maximum) {
    if (maximum < minimum) return nullptr;
    auto* slider = new CSliderBar(minimum, maximum);
    if (!slider->Init()) {
        slider->release();
        return nullptr;
    }
    // The offset starts at -1, one below minimum, so this call isn't mistaken for an unchanged
    // value and places the fill and the knob.
    slider->SetVal(minimum);
    slider->autorelease();
    return slider;
}

bool CSliderBar::Init() {
    CFrameMgr* frames = CFrameMgr::Instance();
    plat::SpriteFrame* track = frames->GetFrame("progressbar1");
    fill = plat::Sprite::createWithSpriteFrame(frames->GetFrame("progressbar2"));
    knob = plat::Sprite::createWithSpriteFrame(frames->GetFrame("progressmark1"));
    if (!fill || !knob || !initWithSpriteFrame(track)) return false;
    trackRect = track->getRect();
    fillRect = fill->getTextureRect();
    addChild(fill);
    addChild(knob);
    return true;
}

void CSliderBar::SetVal(int v) {
    v = std::clamp(v, minimum, maximum);
    if (v == GetVal()) return;
    offset = v - minimum;
    // A single-step slider has offset 0 and must not divide by its range of 0.
    const float steps = float(std::max(range, 1));
    // With 10 steps, offset 4 and a fill 200 wide, w is 80; centring the fill at 40 keeps its left
    // edge at 0.
    const float w = float(offset) * fillRect.size.width / steps;
    fill->setTextureRect(plat::Rect(fillRect.origin.x, fillRect.origin.y, w, fillRect.size.height));
    fill->setPosition(w * 0.5f, fillRect.size.height * 0.5f);
    knob->setPosition(float(offset) * trackRect.size.width / steps, trackRect.size.height * 0.5f);
}

bool CSliderBar::IsIn(plat::Sprite* sprite, const plat::Point& point) {
    const plat::Point& centre = sprite->getPosition();
    const plat::Size& size = sprite->getContentSize();
    return point.x >= centre.x - size.width * 0.5f && point.x <= centre.x + size.width * 0.5f &&
           point.y >= centre.y - size.height * 0.5f && point.y <= centre.y + size.height * 0.5f;
}

plat::Point CSliderBar::ToRealPos(const plat::Point& point) const {
    // For a 200 by 20 track at (160, 100), the parent's point (110, 100) becomes (50, 10).
    return point - getPosition() +
           plat::Point(trackRect.size.width * 0.5f, trackRect.size.height * 0.5f);
}

bool CSliderBar::TouchBegan(plat::Touch* platformTouch) {
    // A second finger restarts the record; the knob it held must not stay pressed.
    if (touch.IsInRecord() && touch.tag == kHoldsKnob) ShowKnob("progressmark1");
    if (!touch.Beg(kOnTrack, platformTouch)) return false;
    // The knob is a child, so it is tested in track coordinates, while the track below is tested
    // in the parent's. The knob goes first because it overlaps the track.
    if (IsIn(knob, ToRealPos(touch.beganPoint))) {
        ShowKnob("progressmark2");
        touch.tag = kHoldsKnob;
        return true;
    }
    if (IsIn(this, touch.beganPoint)) return true;
    touch.End(platformTouch);
    return false;
}

void CSliderBar::TouchMoved(plat::Touch* platformTouch) {
    touch.Record(platformTouch);
    if (touch.tag != kHoldsKnob) return;
    const float x = ToRealPos(touch.currentPoint).x;
    // Adding 0.5 before the cut to int rounds to the nearest step: with range 10 and width 200, x
    // 87 gives 4 and x 95 gives 5. The clamp pins a finger beyond either end to the last step
    // there.
    const int k = int(double(float(range) * x / trackRect.size.width) + 0.5);
    SetVal(minimum + std::clamp(k, 0, range));
}

void CSliderBar::TouchEnded(plat::Touch* platformTouch) {
    touch.End(platformTouch);
    // Relies on End leaving the tag and the last point in place. A held knob needs no new value,
    // since the moves have already set it.
    if (touch.tag == kHoldsKnob) {
        ShowKnob("progressmark1");
        return;
    }
    // The ended location itself is not recorded: a tap lands where the finger was last seen.
    const plat::Point& last = touch.currentPoint;
    if (!IsIn(this, last)) return;
    const float width = trackRect.size.width;
    const float left = getPosition().x - width * 0.5f;
    const int k = int(float(range) * (last.x - left) / width + 0.5f);
    if (k >= 0 && k <= range) SetVal(minimum + k);
}

void CSliderBar::TouchCancelled(plat::Touch* platformTouch) {
    if (touch.tag == kHoldsKnob) ShowKnob("progressmark1");
    touch.End(platformTouch);
}

void CSliderBar::ShowKnob(const char* frameName) {
    knob->setDisplayFrame(CFrameMgr::Instance()->GetFrame(frameName));
}
