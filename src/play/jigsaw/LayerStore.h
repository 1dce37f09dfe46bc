#pragma once

#include <array>
#include <memory>

class CImage;

namespace Jigsaw {

// The four layers of the last jigsaw that ended, pixels and textures, kept for the next cut:
// a cut of the same size writes into their memory instead of memory the system hands out
// afresh, which costs a page fault and a clearing every 4 KiB and on a loaded machine was most
// of a cut and its most variable part. Part of the game world; one set at most.
class LayerStore {
public:
    using Layers = std::array<std::unique_ptr<CImage>, 4>;

    static LayerStore* Instance();
    LayerStore(const LayerStore&) = delete;
    LayerStore& operator=(const LayerStore&) = delete;
    ~LayerStore();

    // The kept layers, now the caller's; new empty pictures when none are kept.
    Layers Take();
    // Keeps layers for the next Take, in place of those kept before; layers without pixels are
    // not worth keeping and are dropped.
    void Keep(Layers layers);

private:
    LayerStore();

    Layers kept;
};

}  // namespace Jigsaw
