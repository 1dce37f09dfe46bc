#pragma once

#include <string>
#include <vector>

#include "plat/core/Geometry.h"
#include "plat/core/Ref.h"
#include "plat/media/Image.h"
#include "state/GData.h"

namespace plat {
class Sprite;
class Texture;
}  // namespace plat

// A decoded picture that keeps its pixels for its whole life, and the texture made from them
// on demand. Pictures are read from their protected form (name + ".cpt") when it exists, else
// from the plain file. Registered with CGData while it lives, to refill its texture after the
// rendering device was lost.
class CImage : public plat::Image, public CGDataCallBack {
public:
    CImage();
    ~CImage() override;
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    // Reads the picture `name` (a resource name or an absolute path, "-hd" suffix removed) and
    // decodes it with `format` (plat::Image::Format) and the crop limits width and height of
    // kJpegToRgba (0 = none). False, with the object left without pixels, when neither form
    // can be read, the protected one does not decipher or the decoder refuses the data.
    bool Load(const char* name, int format = kJpeg, int width = 0, int height = 0);
    // The file bytes of picture `name` as Load reads them (deciphered when protected), and the
    // path they came from. False, with a log line, when there is no picture to read.
    static bool ReadBytes(const char* name, std::vector<unsigned char>& bytes, std::string& path);
    // True when a file of picture `name` is there in either form, so that Load would try it.
    static bool IsThere(const std::string& name);

    // The texture of the pixels, made on the first call; owned by this picture. Null when it
    // cannot be made (the next call tries again).
    plat::Texture* GetTexture();
    // The texture made again from the pixels after they changed: the same texture, its device
    // copy refilled in place, when nothing else holds it; otherwise a new one, and the old one
    // stays as it was with whoever holds it. Null when it cannot be made.
    plat::Texture* RenewTexture();
    // A new autoreleased sprite of the whole texture, or of rect (texture pixels, origin top
    // left); it holds its own reference to the texture. Null without a texture.
    plat::Sprite* CreateSprite();
    plat::Sprite* CreateSprite(const plat::Rect& rect);

    // The rendering device was made again: the same texture object is filled from the pixels,
    // so every sprite made before shows the picture again.
    void OnGlRestoreChanged(bool flag) override;

    // Writes the payload of the protected picture source + ".cpt" (a path used as given) to
    // destination, replacing it atomically. False when the protected file is missing, empty or
    // does not decipher, or the destination cannot be written.
    static bool CopyImage(const char* source, const char* destination);

private:
    plat::RefPtr<plat::Texture> texture;
};
