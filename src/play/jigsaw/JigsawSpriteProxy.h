#pragma once

namespace Jigsaw {

class JigsawSprite;

// One group in the play scene's list of groups, by its leader (not owned: the board holds it).
// Proxies order by group size, fewest pieces first.
class JigsawSpriteProxy {
public:
    explicit JigsawSpriteProxy(JigsawSprite* leader = nullptr) : sprite(leader) {}

    JigsawSprite* Get() const { return sprite; }
    // Draws the group after every other child of the leader's parent, i.e. on top.
    void ToFront();

    bool operator<(const JigsawSpriteProxy& other) const;

private:
    JigsawSprite* sprite;
};

}  // namespace Jigsaw
