#include "PackageMaker.h"

#include <algorithm>
#include <functional>

#include "JpegEncode.h"
#include "PackageArt.h"
#include "PhotoDecode.h"
#include "PhotoFiles.h"
#include "Resample.h"
#include "foundation/Container.h"
#include "foundation/ContainerKey.h"

namespace pack {

namespace {

Bytes protect(const Bytes& payload) {
    return Crypt::SealContainer(Crypt::ByteView(payload.data(), payload.size()),
                                Crypt::ContainerKey());
}

Bytes protectedJpeg(const Photo& photo) { return protect(encodeJpeg(photo)); }

// Makes the package from count photos, where load(i, bytes, why) fetches photo i.
bool pack(const std::string& name, int count, const std::function<std::string(int)>& label,
          const std::function<bool(int, Bytes&, std::string&)>& load,
          const std::vector<int>& scales, PackListener& listener, MadePackage& out,
          std::string& why) {
    out = MadePackage();
    out.name = name;
    std::vector<int> sorted = scales;
    std::sort(sorted.begin(), sorted.end());
    const int largest = pictureSide(sorted.back());
    std::vector<Photo> artSources;
    for (int i = 0; i < count; ++i) {
        if (out.count == kMaxPictures) {
            listener.onNotice("more than " + std::to_string(kMaxPictures) +
                              " pictures: the package stops at " + std::to_string(kMaxPictures) +
                              ", " + std::to_string(count - i) + " left out");
            break;
        }
        listener.onPhoto(i, count, label(i));
        Bytes bytes;
        DecodedPhoto decoded;
        std::string reason;
        if (!load(i, bytes, reason) || !decodePhoto(bytes, largest, decoded, reason)) {
            listener.onNotice(label(i) + ": skipped, " + reason);
            continue;
        }
        bytes = Bytes();
        // Each smaller picture is made from the one above it, not from the photo again.
        Photo square = centreSquare(decoded.photo, largest);
        decoded.photo = Photo();
        for (auto scale = sorted.rbegin(); scale != sorted.rend(); ++scale) {
            if (square.width != pictureSide(*scale))
                square = centreSquare(square, pictureSide(*scale));
            out.scales[*scale].pictures.push_back(
                protectedJpeg(orientedUpright(square, decoded.orientation)));
        }
        if (artSources.size() < kArtPictures)
            artSources.push_back(
                orientedUpright(centreSquare(square, kArtSourceSide), decoded.orientation));
        ++out.count;
    }
    if (out.count == 0) {
        why = "no picture to pack";
        return false;
    }
    for (int scale : scales) {
        out.scales[scale].thumb = protectedJpeg(packageThumbnail(artSources, scale));
        out.scales[scale].info = protectedJpeg(packageInfoPicture(artSources, scale));
    }
    return true;
}

}  // namespace

bool makePackage(const std::string& name, const std::vector<std::string>& files,
                 const std::vector<int>& scales, PackListener& listener, MadePackage& out,
                 std::string& why) {
    return pack(
        name, int(files.size()), [&](int i) { return files[std::size_t(i)]; },
        [&](int i, Bytes& bytes, std::string& reason) {
            return readPhotoFile(files[std::size_t(i)], bytes, reason);
        },
        scales, listener, out, why);
}

bool makePackageFromBytes(const std::string& name,
                          const std::vector<std::pair<std::string, Bytes>>& photos,
                          const std::vector<int>& scales, PackListener& listener, MadePackage& out,
                          std::string& why) {
    return pack(
        name, int(photos.size()), [&](int i) { return photos[std::size_t(i)].first; },
        [&](int i, Bytes& bytes, std::string&) {
            bytes = photos[std::size_t(i)].second;
            return true;
        },
        scales, listener, out, why);
}

}  // namespace pack
