/*
 * Turns picture files into pixels, and pixels into one texture that the sprites share. Load gets
 * its bytes from ReadBytes and hands them to the inherited decoder; the texture is made from the
 * pixels only when GetTexture, or a sprite through it, asks. The pixels have to stay in memory
 * afterwards, because RenewTexture and OnGlRestoreChanged fill the texture from them again.
 * CopyImage skips decoding and writes the deciphered bytes straight to disk.
 */
#include "pictures/Image.h"

#include <string>
#include <vector>

#include "foundation/Container.h"
#include "foundation/ContainerKey.h"
#include "foundation/FileLimits.h"
#include "plat/graph/Sprite.h"
#include "plat/render/Texture.h"
#include "plat/system/AtomicFile.h"
#include "plat/system/FileRead.h"
#include "plat/system/FileUtils.h"
#include "plat/system/Host.h"

namespace {

std::string resolve(const std::string& name) {
    return plat::FileUtils::fullPathForFilename(plat::FileUtils::removeSuffixFromFile(name));
}

// Opens a protected picture in place; false, with a log line naming path, when there is no
// picture in it.
bool openPicture(std::vector<unsigned char>& bytes, const std::string& path) {
    if (!Crypt::OpenContainer(bytes, Crypt::ContainerKey())) {
        plat::Host::log("pictures", "%s does not decipher", path.c_str());
        return false;
    }
    // Deciphering can succeed and still yield nothing; refusing that here keeps an empty buffer
    // from the decoder and the writer.
    if (bytes.empty()) {
        plat::Host::log("pictures", "%s holds an empty picture", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

CImage::CImage() { CGData::Instance()->Join(this); }

CImage::~CImage() { CGData::Instance()->Leave(this); }

bool CImage::ReadBytes(const char* name, std::vector<unsigned char>& bytes, std::string& path) {
    const std::string base = name ? name : "";
    const std::string protectedPath = resolve(base + ".cpt");
    const std::string plainPath = resolve(base);
    // The order gives the protected form precedence. path follows the candidate being tried, so
    // after a failure it names the last one.
    for (const std::string& candidate : {protectedPath, plainPath}) {
        path = candidate;
        const plat::FileReadResult read =
            plat::readWholeFile(candidate, fund::kMaxPictureBytes, bytes, "pictures");
        // A file that is there but refused has had its line.
        if (read == plat::FileReadResult::kRefused) return false;
        // A missing file and a zero-length one look the same here, and both move on to the next
        // candidate.
        if (bytes.empty()) continue;
        // Plain bytes are returned as read. A protected file that does not decipher ends the
        // search, with no fallback to the plain one.
        return candidate != protectedPath || openPicture(bytes, path);
    }
    plat::Host::log("pictures", "cannot read %s or %s", protectedPath.c_str(), plainPath.c_str());
    return false;
}

// Tests presence only: a protected file that cannot be deciphered still counts, so Load may fail
// after a true.
bool CImage::IsThere(const std::string& name) {
    return plat::FileUtils::isFileExist(resolve(name + ".cpt")) ||
           plat::FileUtils::isFileExist(resolve(name));
}

// An existing texture is not touched, so after loading a second picture into the same object call
// RenewTexture; GetTexture would return the old one.
bool CImage::Load(const char* name, int format, int width, int height) {
    std::vector<unsigned char> bytes;
    std::string path;
    if (!ReadBytes(name, bytes, path)) {
        clear();
        return false;
    }
    // The decoder logs its own reason and leaves the picture empty on failure.
    return initWithImageData(bytes.data(), bytes.size(), format, width, height, 8, path);
}

plat::Texture* CImage::GetTexture() {
    if (texture) return texture.get();
    auto made = plat::RefPtr<plat::Texture>::adopt(new plat::Texture());
    // The texture logs why it refused the pixels; an empty picture has none to give.
    if (!made->initWithImage(*this)) return nullptr;
    texture = std::move(made);
    return texture.get();
}

plat::Texture* CImage::RenewTexture() {
    // A count of 1 is this picture's own reference. With one sprite holding the texture it is 2,
    // so only our reference is dropped.
    if (texture && texture->referenceCount() > 1) texture = nullptr;
    if (!texture) return GetTexture();
    if (texture->initWithImage(*this)) return texture.get();
    texture = nullptr;
    return nullptr;
}

plat::Sprite* CImage::CreateSprite() {
    plat::Texture* t = GetTexture();
    return t ? plat::Sprite::createWithTexture(t) : nullptr;
}

plat::Sprite* CImage::CreateSprite(const plat::Rect& rect) {
    plat::Texture* t = GetTexture();
    return t ? plat::Sprite::createWithTexture(t, rect) : nullptr;
}

void CImage::OnGlRestoreChanged(bool) {
    if (!texture) return;
    // A failed refill is only logged and the texture object stays, whereas RenewTexture drops it.
    if (!texture->initWithImage(*this)) {
        plat::Host::log("pictures", "cannot refill a %d x %d texture after the device was lost",
                        getWidth(), getHeight());
    }
}

bool CImage::CopyImage(const char* source, const char* destination) {
    // Unlike ReadBytes, this neither resolves the path nor falls back to a plain file.
    const std::string path = std::string(source ? source : "") + ".cpt";
    std::vector<unsigned char> bytes;
    const plat::FileReadResult read =
        plat::readWholeFile(path, fund::kMaxPictureBytes, bytes, "pictures");
    // The reader has logged a file it refused.
    if (read == plat::FileReadResult::kRefused) return false;
    if (bytes.empty()) {
        plat::Host::log("pictures", "cannot copy %s: it cannot be read", path.c_str());
        return false;
    }
    if (!openPicture(bytes, path)) return false;
    // The writer logs why the destination could not be written.
    return plat::writeFileAtomically(destination ? destination : "", bytes.data(), bytes.size());
}
