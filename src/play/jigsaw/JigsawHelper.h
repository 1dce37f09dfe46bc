#pragma once

#include <vector>

#include "pictures/Image.h"
#include "plat/core/Ref.h"
#include "play/jigsaw/JigsawSprite.h"
#include "play/jigsaw/LayerStore.h"

class ImageHelper;

namespace plat {
class Texture;
}

namespace Jigsaw {

class EdgeMgr;

// Cuts a picture into n x n pieces. The cells fall into four classes by the parity of their
// column and row; no two cells of a class touch, so each class is cut from its own copy of the
// picture (a layer) and every piece is a sprite of its layer's texture.
class JigsawHelper {
public:
    // No pieces yet: n x n empty slots, an empty picture and the layers the LayerStore kept.
    explicit JigsawHelper(int n);
    // Releases the picture and its references to the pieces (the board keeps its own), and
    // hands the layers to the LayerStore; the masks stay with CMaskHelper.
    ~JigsawHelper();
    JigsawHelper(const JigsawHelper&) = delete;
    JigsawHelper& operator=(const JigsawHelper&) = delete;

    // Loads the picture (cropped square from the top left) and makes every piece with a fresh
    // random tab pattern. False, with no pieces, when the picture cannot be loaded.
    bool Create(const char* path);
    // Stamps the four sides of cell (x, y) (picture orientation, row from the top) of cell
    // pixels into the layer under view.
    void CreateEdge(ImageHelper* view, int x, int y, int cell, const Edge* edge);
    // The piece at column, row (row from the bottom); null outside the grid or when it was not
    // made.
    JigsawSprite* At(int column, int row) const;
    // The texture of the whole cropped picture (for the preview); null when there is none.
    plat::Texture* GetTexture();

    int GetSize() const { return size; }
    // Layer k (0 .. 3): the cut copy of the picture for the cells of parity class k.
    const CImage& GetLayer(int k) const { return *layers[k]; }

private:
    [[nodiscard]] bool MakeLayer(int k, bool extraLarge);
    // Stamps and clears the cells of layer k, embosses it and makes the pieces of its class.
    void CutLayer(int k, int cell, EdgeMgr& edges, bool extraLarge);

    int size;
    // Index column + row x n; a reference each, so a slot never dangles before the scene adds
    // the piece to its board.
    std::vector<plat::RefPtr<JigsawSprite>> pieces;
    std::vector<CImage*> masks;
    CImage picture;
    LayerStore::Layers layers;
};

}  // namespace Jigsaw
