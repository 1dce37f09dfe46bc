#pragma once

#include <string>

#include "plat/core/Geometry.h"

class ImagePackageInterface;

namespace plat {
class Node;
class Sprite;
class TextLabel;
}  // namespace plat

// One row of a list: an icon with a name beside it and the link the row stands for. Not a
// node itself; the icon and the name are children of the scene it was made for.
class CIconWithLabel {
public:
    // Adds the icon (from images) and the name to scene; neither when the icon cannot be made.
    CIconWithLabel(plat::Node* scene, ImagePackageInterface* images, const char* iconFile,
                   const char* name, const char* url);

    bool IsOk() const { return icon != nullptr; }
    int GetHeight() const;
    const std::string& GetData() const { return url; }
    // p is the row's bottom-left corner.
    void setPosition(const plat::Point& p);
    // Whether the point's y lies within the row; the whole width counts.
    bool IsIn(const plat::Point& point) const;

private:
    // Children of the scene, which keeps them alive.
    plat::Sprite* icon = nullptr;
    plat::TextLabel* label = nullptr;
    std::string url;
};
