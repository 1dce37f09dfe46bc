#pragma once

#include <SDL.h>

#include <cstddef>

#include "render/CallList.h"

namespace plat {

// Draws a frame's commands, reusing what the previous frames drew. It keeps a snapshot of the
// output after the first `kept` commands of a frame; when the next frame begins with those
// very commands, one opaque copy of the snapshot replaces them and only the rest is drawn.
// A scene where a few things move on top of many still ones (pieces dragged over a board)
// then costs a copy plus the moving things, whatever the count of still ones.
//
// The snapshot is taken over the same black clear and in the output's own pixel format, so
// the software renderer blends exactly the same pixels into it as into the output. Changes of
// clip are commands too: the rest of a frame starts from the clip its kept beginning left.
class FrameSnapshot {
public:
    FrameSnapshot() = default;
    ~FrameSnapshot();
    FrameSnapshot(const FrameSnapshot&) = delete;
    FrameSnapshot& operator=(const FrameSnapshot&) = delete;

    // Starts a frame drawn on renderer; it reaches the whole output until a clip command.
    void begin(SDL_Renderer* renderer);
    void add(const DrawCommand& command) { frame_.add(command); }
    // Appends the first count calls of calls (what an unchanged subtree drew before).
    void addFirst(const CallList& calls, std::uint32_t count) { frame_.addFirst(calls, count); }
    // The calls of this frame so far.
    const CallList& frame() const { return frame_; }
    // Draws the frame: the snapshot (when it still holds the frame's beginning) and the rest.
    void finish();
    // Draws the commands into the current target, a picture drawn between frames, leaving the
    // snapshot and the last frame as they were. A picture of what the output shows (the old
    // scene of a cross-fade) begins with the snapshot's commands, which it then copies.
    void finishApart();
    // Commands of the last finished frame or picture that came from the snapshot.
    std::size_t reused() const { return reused_; }
    // Off: every frame is drawn command by command (the snapshot is dropped).
    void setEnabled(bool enabled);

private:
    // How many first commands of this frame the snapshot should hold.
    std::size_t choosePrefix() const;
    // How many first commands of this picture the snapshot holds as they are drawn into the
    // current target: 0 when it holds another beginning, is stale or of another size.
    std::size_t heldForPicture() const;
    // The snapshot over the whole target, then the clip its commands leave.
    void copySnapshot(std::size_t kept);
    // Redraws the snapshot with the first count commands; false without one.
    bool compose(std::size_t count);
    bool snapshotFits();
    void dropSnapshot();
    // Black over the whole target, drawing not limited.
    void clear();
    // Sets the clip the first count commands of this frame leave.
    void clipAsAfter(std::size_t count);
    void draw(std::size_t from, std::size_t to);

    SDL_Renderer* renderer_ = nullptr;
    CallList frame_, previous_;
    // The snapshot shows previous_[0, kept_).
    SDL_Texture* snapshot_ = nullptr;
    unsigned snapshotGeneration_ = 0;
    unsigned snapshotRenderer_ = 0;
    std::size_t kept_ = 0;
    std::size_t reused_ = 0;
    bool enabled_ = true;
};

}  // namespace plat
