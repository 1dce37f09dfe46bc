/*
 * Keeps one mask list at a time, keyed by piece count: a Get for another count frees the old
 * pictures first, so pointers from earlier lists then dangle.
 */
#include "play/jigsaw/CMaskHelper.h"

#include <string>

#include "pictures/Image.h"
#include "shell/Enviroment.h"
#include "shell/GameWorld.h"
#include "state/GData.h"

namespace Jigsaw {

CMaskHelper* CMaskHelper::Instance() {
    return &CGameWorld::Current().masks.Get([] { return new CMaskHelper(); });
}

CMaskHelper::CMaskHelper() = default;

CMaskHelper::~CMaskHelper() { Clear(); }

std::vector<CImage*> CMaskHelper::Get(int n) {
    // Before the first load count is 0, so Get(0) returns an empty list.
    if (n != count) {
        Clear();
        // Stored before loading, so a failed load is not tried again for the same n.
        count = n;
        masks.emplace_back();
        masks.push_back(std::make_unique<CImage>());
        const std::string prefix = CEnviroment::Instance()->IsXLargeScreen() ? "xlarge/" : "";
        const std::string name = prefix + "masko" + std::to_string(n);
        // A missing mask only leaves the pieces square; CImage logs which file it missed.
        (void)masks.back()->Load(name.c_str(), CImage::kPng);
    }
    std::vector<CImage*> list;
    for (const auto& mask : masks) list.push_back(mask.get());
    return list;
}

void CMaskHelper::Clear() {
    masks.clear();
    count = 0;
}

}  // namespace Jigsaw
