#pragma once

#include <vector>

#include "plat/core/Geometry.h"

namespace plat {
class Node;
class Texture;
}  // namespace plat

namespace Jigsaw {

class JigsawSprite;

// How the jigsaw's groups look while the player handles them: a dragged group lifts (a little
// larger, with a soft shadow) and settles when let go, a join glows along the seams it made,
// and at the finish the seams fade into the whole picture under a burst of confetti. Display
// only: whatever the game measures (bounds, joins, places, saves) sees every group at its own
// size, and with tweens off each effect ends before the call returns.
//
// The effects are nodes on the board (the leaders' parent) or on the lifted leader; the board
// owns them. Nodes are not owned here.
class PieceMotion {
public:
    static constexpr float kLiftScale = 1.05f;

    // The group led by leader (a child of the board) follows a finger from now on.
    void Lift(JigsawSprite& leader);
    // The lifted group back at its own size at once, before the game looks where it lies.
    void Land();
    // After Land: the shadow of the group let go fades where it fell; joined says the drop
    // joined it into another group, whose new seams then glow.
    void Settle(bool joined);
    // The solved board: picture (the whole cropped picture, side board points wide) fades in
    // over the pieces in the middle of board, hiding their seams, and confetti bursts over it
    // on scene.
    void Celebrate(plat::Node& board, plat::Texture* picture, float side, plat::Node& scene);

private:
    void Glow(const JigsawSprite& leader);

    JigsawSprite* lifted = nullptr;
    // The lifted leader's scale before it lifted.
    float baseScale = 1;
    // A child of lifted while the group is lifted.
    plat::Node* shadow = nullptr;
    // The lifted group's pieces, kept to find the seams a join makes.
    std::vector<JigsawSprite*> liftedPieces;
};

}  // namespace Jigsaw
