#pragma once

// Reading what a running scene shows: its text labels and the nodes of one kind in it.

#include <string>
#include <vector>

#include "plat/graph/Director.h"
#include "plat/graph/Node.h"
#include "plat/graph/Scene.h"
#include "plat/graph/TextLabel.h"

namespace scenetest {

// Every node of type T below root, depth first in child order.
template <class T>
void Collect(plat::Node* root, std::vector<T*>& out) {
    for (plat::Node* child : root->getChildren()) {
        if (T* found = dynamic_cast<T*>(child)) out.push_back(found);
        Collect(child, out);
    }
}

template <class T>
std::vector<T*> InRunningScene() {
    std::vector<T*> out;
    if (plat::Scene* scene = plat::Director::instance().getRunningScene()) Collect(scene, out);
    return out;
}

// The texts of the running scene's labels.
inline std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (plat::TextLabel* label : InRunningScene<plat::TextLabel>())
        out.push_back(label->getString());
    return out;
}

}  // namespace scenetest
