/*
 * Decodes JPEG and PNG bytes into RGB pixels, choosing the library by the first bytes and not by a
 * file name. Both paths record the stored size, check the short side and the pixel count, and only
 * then allocate the picture. The JPEG path also reads the EXIF orientation and lets libjpeg reduce
 * the photo while decoding; the pixels are not turned here. libjpeg reports errors by a long jump
 * back into decodeJpegInto, which shapes how the JPEG functions divide their work and who owns the
 * buffers.
 */
#include "PhotoDecode.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include <jpeglib.h>
#include <png.h>

#include "ExifOrientation.h"

namespace pack {

namespace {

// Enough for a 12000 x 9000 photo scaled by the decoder, and far below what a phone or a
// browser tab runs out of.
constexpr std::size_t kMaxDecodedPixels = 64u << 20;
// The marker segment that carries EXIF data.
constexpr unsigned kApp1 = JPEG_APP0 + 1;

// libjpeg knows only the mgr part. It must stay the first member, because jumpOut casts the
// pointer to mgr back to the whole struct.
struct JpegErrors {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that error_exit does not return. The message is formatted before the jump,
// while cinfo still describes the error.
[[noreturn]] void jumpOut(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    errors->mgr.format_message(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

// libjpeg only warns about a file that ends early and paints the rest grey; here such a
// photo is broken.
void onJpegMessage(j_common_ptr cinfo, int level) {
    // Negative levels are warnings about damaged data; zero and above are trace messages, which
    // are ignored.
    if (level < 0) jumpOut(cinfo);
}

std::string sizeText(int w, int h) { return std::to_string(w) + " x " + std::to_string(h); }

bool shortSideOk(int w, int h, int minShortSide, std::string& why) {
    if (std::min(w, h) >= minShortSide) return true;
    why = "too small: " + sizeText(w, h) + ", the short side needs at least " +
          std::to_string(minShortSide) + " pixels";
    return false;
}

// size_t factors keep the product from overflowing an int; 8192 x 8192 is exactly the limit and
// still passes.
bool pixelCountOk(std::size_t w, std::size_t h, std::string& why) {
    if (w * h <= kMaxDecodedPixels) return true;
    why = "too large to decode: " + std::to_string(w) + " x " + std::to_string(h);
    return false;
}

// The smallest of the decoder's scales n/8 that keeps the short side at minShortSide.
int scaleNumerator(int shortSide, int minShortSide) {
    // Rounds up as libjpeg does for its output size. For a short side of 3000 and a minimum of
    // 600, n = 1 gives 375, too small, and n = 2 gives 750, so 2 is returned.
    for (int n = 1; n < 8; ++n)
        if ((shortSide * n + 7) / 8 >= minShortSide) return n;
    return 8;
}

// Other data, such as XMP, also comes in APP1 segments, so a result of 1 does not end the search.
// The first other value wins; with none, orientation keeps the value it came with.
void orientationFromMarkers(jpeg_decompress_struct& cinfo, int& orientation) {
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next) {
        if (m->marker != kApp1) continue;
        const int found = exifOrientation(m->data, m->data_length);
        if (found != 1) {
            orientation = found;
            return;
        }
    }
}

// CMYK rows to RGB. Files with Adobe's marker (nearly all CMYK JPEGs) store the inks
// inverted, so 255 means no ink there.
void cmykToRgb(const JSAMPLE* cmyk, std::uint8_t* rgb, int width, bool inverted) {
    for (int x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        // Both branches bring the values to 255 for no ink, so colour times black gives the light
        // that is left.
        const int k = inverted ? cmyk[3] : 255 - cmyk[3];
        for (int c = 0; c < 3; ++c) {
            const int ink = inverted ? cmyk[c] : 255 - cmyk[c];
            // Adding 127 rounds to the nearest: 255 with k = 128 gives 32767 / 255 = 128.
            rgb[c] = static_cast<std::uint8_t>((ink * k + 127) / 255);
        }
    }
}

// Everything with a destructor lives in the caller's frame, so the error jump skips none.
bool decodeJpegInto(jpeg_decompress_struct& cinfo, JpegErrors& errors, const Bytes& bytes,
                    int minShortSide, DecodedPhoto& out, Bytes& row, std::string& why) {
    // Set before the decoder is created, since creating it can already report an error.
    cinfo.err = jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = jumpOut;
    errors.mgr.emit_message = onJpegMessage;
    // setjmp returns 0 at first; an error in any libjpeg call below comes back here with 1 and the
    // message that jumpOut wrote.
    if (setjmp(errors.jump)) {
        why = std::string("truncated or corrupt: ") + errors.message;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    // Must precede jpeg_read_header, which otherwise skips these segments; 0xFFFF keeps them at
    // full length.
    jpeg_save_markers(&cinfo, kApp1, 0xFFFF);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    const int w = static_cast<int>(cinfo.image_width), h = static_cast<int>(cinfo.image_height);
    out.storedWidth = w;
    out.storedHeight = h;
    orientationFromMarkers(cinfo, out.orientation);
    if (!shortSideOk(w, h, minShortSide, why)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    // libjpeg turns YCCK into CMYK but neither into RGB, so these files are converted row by row
    // in cmykToRgb.
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    cinfo.scale_num = static_cast<unsigned>(scaleNumerator(std::min(w, h), minShortSide));
    cinfo.scale_denom = 8;
    cinfo.dct_method = JDCT_ISLOW;
    // Works out the reduced size before decoding starts, so the limit applies to the pixels really
    // produced: 12000 x 9000 at 1/8 is only 1500 x 1125.
    jpeg_calc_output_dimensions(&cinfo);
    if (!pixelCountOk(cinfo.output_width, cinfo.output_height, why)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_start_decompress(&cinfo);
    const int outW = static_cast<int>(cinfo.output_width);
    const int outH = static_cast<int>(cinfo.output_height);
    out.photo = Photo(outW, outH);
    // CMYK needs four bytes a pixel and so a row of its own; RGB rows are decoded straight into
    // the photo.
    if (cmyk) row.resize(std::size_t(outW) * 4);
    while (static_cast<int>(cinfo.output_scanline) < outH) {
        std::uint8_t* dest = out.photo.at(0, static_cast<int>(cinfo.output_scanline));
        JSAMPROW target = cmyk ? row.data() : dest;
        if (jpeg_read_scanlines(&cinfo, &target, 1) != 1) {
            why = "truncated: rows missing";
            jpeg_destroy_decompress(&cinfo);
            return false;
        }
        if (cmyk) cmykToRgb(row.data(), dest, outW, cinfo.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

bool decodeJpeg(const Bytes& bytes, int minShortSide, DecodedPhoto& out, std::string& why) {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    Bytes row;
    try {
        // bad_alloc can come from the photo or the row, both allocated after the decoder was
        // created, so the handler has to destroy it.
        if (decodeJpegInto(cinfo, errors, bytes, minShortSide, out, row, why)) return true;
    } catch (const std::bad_alloc&) {
        jpeg_destroy_decompress(&cinfo);
        why = "out of memory";
    }
    // Drops a partly filled picture; the stored size and orientation stay in out.
    out.photo = Photo();
    return false;
}

// Uses libpng's simplified interface, which cannot reduce while reading, so the pixel limit
// applies to the full stored size.
bool decodePng(const Bytes& bytes, int minShortSide, DecodedPhoto& out, std::string& why) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        why = std::string("corrupt: ") + image.message;
        return false;
    }
    const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
    out.storedWidth = w;
    out.storedHeight = h;
    if (!shortSideOk(w, h, minShortSide, why) || !pixelCountOk(image.width, image.height, why)) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    const png_color white = {255, 255, 255};
    try {
        out.photo = Photo(w, h);
    } catch (const std::bad_alloc&) {
        png_image_free(&image);
        why = "out of memory";
        return false;
    }
    // The row stride 0 means rows without gaps, the layout Photo uses. The format has no alpha, so
    // libpng blends transparent pixels over white.
    if (!png_image_finish_read(&image, &white, out.photo.rgb.data(), 0, nullptr)) {
        why = std::string("truncated or corrupt: ") + image.message;
        png_image_free(&image);
        out.photo = Photo();
        return false;
    }
    // png_image_finish_read has already released the reader here.
    return true;
}

bool startsWith(const Bytes& bytes, const unsigned char* prefix, std::size_t n) {
    // The length is tested first, so memcmp does not read past short or empty input.
    return bytes.size() >= n && std::memcmp(bytes.data(), prefix, n) == 0;
}

}  // namespace

bool decodePhoto(const Bytes& bytes, int minShortSide, DecodedPhoto& out, std::string& why) {
    static const unsigned char kJpegStart[3] = {0xFF, 0xD8, 0xFF};
    static const unsigned char kPngStart[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Also sets orientation back to 1, the value it keeps when no EXIF block says otherwise.
    out = DecodedPhoto();
    if (startsWith(bytes, kJpegStart, sizeof kJpegStart))
        return decodeJpeg(bytes, minShortSide, out, why);
    if (startsWith(bytes, kPngStart, sizeof kPngStart))
        return decodePng(bytes, minShortSide, out, why);
    why = "not a JPEG or PNG picture";
    return false;
}

}  // namespace pack
