#include "play/jigsaw/JigsawSpriteProxy.h"

#include "plat/core/Ref.h"
#include "play/jigsaw/JigsawSprite.h"

namespace Jigsaw {

void JigsawSpriteProxy::ToFront() {
    plat::Node* board = sprite ? sprite->getParent() : nullptr;
    if (!board) return;
    // The board holds the only reference; keep the leader alive while it is out.
    plat::RefPtr<JigsawSprite> keep(sprite);
    sprite->removeFromParent(true);
    board->addChild(sprite);
}

bool JigsawSpriteProxy::operator<(const JigsawSpriteProxy& other) const {
    return sprite->PieceCount() < other.sprite->PieceCount();
}

}  // namespace Jigsaw
