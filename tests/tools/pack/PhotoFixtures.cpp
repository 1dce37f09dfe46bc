/*
 * Builds JPEG and PNG photos in memory, with each pixel's colour supplied by a function. For a
 * JPEG, the spec selects the colour space, coding mode and optional EXIF block, and libjpeg then
 * takes the picture row by row; quarters supplies a colour function that fits such a spec. The PNG
 * path instead fills a buffer with the whole picture and hands it to libpng. No state is kept
 * between calls, and the bytes returned belong to the caller.
 */
#include "PhotoFixtures.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <png.h>

namespace photos {

// The result is 44 bytes: the 6-byte "Exif" prefix, an 8-byte TIFF header, the entry count, two
// entries of 12 bytes each and the offset of the next directory.
Bytes exifBlock(int orientation, bool bigEndian) {
    Bytes b = {'E', 'x', 'i', 'f', 0, 0};
    // Numbers follow the byte order the header announces: 0x0112 becomes 01 12 in big-endian order
    // and 12 01 in little-endian order.
    const auto u16 = [&](unsigned v) {
        if (bigEndian) {
            b.push_back(std::uint8_t(v >> 8));
            b.push_back(std::uint8_t(v));
        } else {
            b.push_back(std::uint8_t(v));
            b.push_back(std::uint8_t(v >> 8));
        }
    };
    // The order of the halves has to change along with the order inside each half: 8 becomes 00 00
    // 00 08 or 08 00 00 00.
    const auto u32 = [&](unsigned v) {
        if (bigEndian) {
            u16(v >> 16);
            u16(v & 0xFFFF);
        } else {
            u16(v & 0xFFFF);
            u16(v >> 16);
        }
    };
    b.push_back(bigEndian ? 'M' : 'I');
    b.push_back(bigEndian ? 'M' : 'I');
    // 42 marks a TIFF header. The 8 after it is the offset of the first directory, counted from
    // the byte-order letters and not from the "Exif" prefix.
    u16(42);
    u32(8);
    // Two entries, the orientation second, as cameras put other tags first.
    u16(2);
    u16(0x010F);  // make: ASCII, 4 bytes inline
    // Type 2 is ASCII, and its count of 4 includes the closing zero. Four bytes just fit the value
    // field, so no offset to data elsewhere is needed.
    u16(2);
    u32(4);
    for (std::uint8_t c : {'c', 'a', 'm', '\0'}) b.push_back(c);
    u16(0x0112);
    u16(3);
    u32(1);
    // A 16-bit value sits at the start of its 4-byte field, with padding after it. Written with
    // u32, a big-endian 6 would come out as 00 00 00 06 instead of 00 06 00 00 and be read as 0.
    u16(unsigned(orientation));
    u16(0);
    u32(0);  // no next directory
    return b;
}

// spec.colour must be set, as calling an empty std::function throws.
Bytes makeJpeg(const JpegSpec& spec) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    // The error handler goes in before the compressor is created, since creating it can already
    // report an error. The standard handler ends the process on a fatal error, so no return codes
    // are checked below.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    // Starting from null and 0, libjpeg allocates the output itself and enlarges it as needed; the
    // caller has to release it with free.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(spec.width);
    cinfo.image_height = JDIMENSION(spec.height);
    const int components = spec.ink == Ink::kGrey ? 1 : spec.ink == Ink::kCmyk ? 4 : 3;
    cinfo.input_components = components;
    cinfo.in_color_space = spec.ink == Ink::kGrey   ? JCS_GRAYSCALE
                           : spec.ink == Ink::kCmyk ? JCS_CMYK
                                                    : JCS_RGB;
    // The defaults depend on in_color_space, so that is set first. Quality and progressive mode
    // come afterwards, or the defaults would overwrite them.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, spec.quality, TRUE);
    if (spec.progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // Extra markers are accepted only between the start of compression and the first row.
    if (spec.orientation > 0) {
        const Bytes exif = exifBlock(spec.orientation, spec.bigEndianExif);
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, exif.data(), unsigned(exif.size()));
    }
    std::vector<unsigned char> row(std::size_t(spec.width) * std::size_t(components));
    for (int y = 0; y < spec.height; ++y) {
        for (int x = 0; x < spec.width; ++x) {
            const Rgb c = spec.colour(x, y);
            unsigned char* p = &row[std::size_t(x) * std::size_t(components)];
            if (spec.ink == Ink::kGrey) {
                p[0] = std::uint8_t((c.r * 299 + c.g * 587 + c.b * 114) / 1000);
            } else if (spec.ink == Ink::kCmyk) {
                // Adobe's inverted inks, as editors write them: 255 is no ink.
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                // No black ink, so the first three channels alone carry the colour.
                p[3] = 255;
            } else {
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Finishing flushes the last data and sets buffer and size, so the copy is taken after that
    // and before the free.
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

Bytes makeRgbaPng(int width, int height, const std::function<Rgb(int x, int y)>& colour,
                  const std::function<std::uint8_t(int x, int y)>& alpha) {
    std::vector<unsigned char> pixels(std::size_t(width) * std::size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb c = colour(x, y);
            unsigned char* p = &pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = alpha(x, y);
        }
    // Zeroed because libpng's simplified interface requires its opaque pointer to be null at the
    // start.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no memory given, this call just works out the size; the second one writes into a buffer
    // of that size.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    Bytes out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
    out.resize(size);
    return out;
}

// The lambda captures by value, so it can outlive this call. With a width of 800, x = 399 is still
// left and x = 400 is right.
std::function<Rgb(int, int)> quarters(int width, int height, Rgb tl, Rgb tr, Rgb bl, Rgb br) {
    return [=](int x, int y) {
        const bool right = x >= width / 2, bottom = y >= height / 2;
        return bottom ? (right ? br : bl) : (right ? tr : tl);
    };
}

}  // namespace photos
