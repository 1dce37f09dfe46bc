/*
 * Turns photos into a package held in memory, with sealed JPEGs for each requested scale.
 * makePackage and makePackageFromBytes differ only in how bytes are fetched; both run pack(),
 * which calls add() on a PackageBuilder photo by photo and then finish(). add() decodes a photo
 * once, derives the scales from that copy and keeps the first few small squares in artSources_.
 * finish() draws the thumbnail and the information picture from those squares, so it has to come
 * last. scales must not be empty, because add() reads the largest one.
 */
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
    PackageBuilder builder(name, scales, listener);
    for (int i = 0; i < count; ++i) {
        const auto loadOne = [&](Bytes& bytes, std::string& reason) {
            return load(i, bytes, reason);
        };
        // A full package ends the loop but is no failure: finish() still delivers the pictures
        // packed so far.
        if (!builder.add(i, count, label(i), loadOne)) break;
    }
    return builder.finish(out, why);
}

}  // namespace

PackageBuilder::PackageBuilder(const std::string& name, const std::vector<int>& scales,
                               PackListener& listener)
    : sorted_(scales), scales_(scales), listener_(listener) {
    made_.name = name;
    // add() relies on the largest scale being at the back.
    std::sort(sorted_.begin(), sorted_.end());
}

bool PackageBuilder::add(int index, int total, const std::string& label, const Load& load) {
    // count grows only with packed photos, so skipped ones use up no place. The number left out
    // includes the current photo: at index 128 of 130, 2 are left out.
    if (made_.count == kMaxPictures) {
        listener_.onNotice("more than " + std::to_string(kMaxPictures) +
                           " pictures: the package stops at " + std::to_string(kMaxPictures) +
                           ", " + std::to_string(total - index) + " left out");
        return false;
    }
    listener_.onPhoto(index, total, label);
    // A photo too small for the largest scale is skipped for all of them: with scales 1 and 2 the
    // short side needs 600 pixels, though 300 would do for scale 1.
    const int largest = pictureSide(sorted_.back());
    Bytes bytes;
    DecodedPhoto decoded;
    std::string reason;
    if (!load(bytes, reason) || !decodePhoto(bytes, largest, decoded, reason)) {
        listener_.onNotice(label + ": skipped, " + reason);
        // True although nothing was packed, so that the caller goes on with the next photo.
        return true;
    }
    // Frees the file's bytes before the resampling needs memory; clear() would keep the buffer.
    bytes = Bytes();
    // Each smaller picture is made from the one above it, not from the photo again.
    Photo square = centreSquare(decoded.photo, largest);
    decoded.photo = Photo();
    for (auto scale = sorted_.rbegin(); scale != sorted_.rend(); ++scale) {
        // With scales 1 and 2 the first turn keeps the 600 square and the second reduces it to
        // 300. square stays as stored, so each copy is turned exactly once.
        if (square.width != pictureSide(*scale)) square = centreSquare(square, pictureSide(*scale));
        made_.scales[*scale].pictures.push_back(
            protectedJpeg(orientedUpright(square, decoded.orientation)));
    }
    if (artSources_.size() < kArtPictures)
        artSources_.push_back(
            orientedUpright(centreSquare(square, kArtSourceSide), decoded.orientation));
    ++made_.count;
    return true;
}

bool PackageBuilder::finish(MadePackage& out, std::string& why) {
    // Emptied first, so a failure leaves no earlier package in out.
    out = MadePackage();
    if (made_.count == 0) {
        why = "no picture to pack";
        return false;
    }
    for (int scale : scales_) {
        made_.scales[scale].thumb = protectedJpeg(packageThumbnail(artSources_, scale));
        made_.scales[scale].info = protectedJpeg(packageInfoPicture(artSources_, scale));
    }
    out = std::move(made_);
    // Resets the count too, so a second finish() fails instead of handing over a moved-from
    // package.
    made_ = MadePackage();
    return true;
}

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
