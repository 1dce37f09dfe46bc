#pragma once

namespace plat {
class Sprite;
}

namespace fund {

// True when name ends in ".png" or ".jpg" (case-sensitive): a picture file, not an atlas
// frame. ".png" alone counts.
bool IsPictureFileName(const char* name);

// A picture file (looked up under the resource sub-directory) for a picture file name,
// otherwise the atlas frame name + ".png". Autoreleased; null when there is none.
plat::Sprite* CreateSpriteByName(const char* name);

}  // namespace fund
