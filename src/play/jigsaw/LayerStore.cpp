/*
 * Passes one set of four pictures from a finished jigsaw to the next cut: Take moves it out, so
 * until another Keep a further Take gives new empty pictures.
 */
#include "play/jigsaw/LayerStore.h"

#include "pictures/Image.h"
#include "shell/GameWorld.h"

namespace Jigsaw {

LayerStore* LayerStore::Instance() {
    return &CGameWorld::Current().spareLayers.Get([] { return new LayerStore(); });
}

LayerStore::LayerStore() = default;

LayerStore::~LayerStore() = default;

LayerStore::Layers LayerStore::Take() {
    Layers layers = std::move(kept);
    for (auto& layer : layers)
        if (!layer) layer = std::make_unique<CImage>();
    return layers;
}

void LayerStore::Keep(Layers layers) {
    // One empty layer rejects the whole set and leaves the earlier one in place.
    for (const auto& layer : layers)
        if (!layer || layer->isEmpty()) return;
    kept = std::move(layers);
}

}  // namespace Jigsaw
