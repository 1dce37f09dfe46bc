#pragma once

#include <vector>

#include "play/jigsaw/Globaldef.h"

namespace Jigsaw {

// The grid coordinates of one group: its leader (the father) and its members (the children).
// Its record, little-endian: count = children + 1 (int32), father x, y, then x, y per child
// (int32 each); 4 + 8 x count bytes.
class JigsawConnectInfo {
public:
    void SetFather(const Globaldef::Point& point) { father = point; }
    void AddChild(const Globaldef::Point& point) { children.push_back(point); }
    // Children only, the father not counted.
    int ChildCount() const { return static_cast<int>(children.size()); }
    // Father (0, 0), no children.
    void Reset();

    const Globaldef::Point& GetFather() const { return father; }
    const std::vector<Globaldef::Point>& GetChildren() const { return children; }

    // Replaces out with the record; a group without children has none (out stays empty).
    // Returns the byte count of out.
    int SaveToBuf(std::vector<unsigned char>& out) const;
    // Reads one record from the start of bytes; returns the bytes it used, or -1 (and this
    // left reset) when length cannot hold a record or the count is below 1.
    int LoadFromBuf(const unsigned char* bytes, int length);

private:
    Globaldef::Point father;
    std::vector<Globaldef::Point> children;
};

}  // namespace Jigsaw
