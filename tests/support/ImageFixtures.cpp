/*
 * Encodes test pictures in memory and returns the complete file as bytes, without touching the
 * disk. For JPEG, makeJpeg() fills an RGB buffer from a callback and passes it to encodeJpeg(),
 * which drives libjpeg row by row. For PNG, makePng() hands the layout's header, chunks and rows
 * to libpng, whose output is collected through a write callback.
 */
#include "ImageFixtures.h"

#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>
#include <png.h>

namespace fixtures {

std::vector<unsigned char> encodeJpeg(const std::vector<unsigned char>& rgb, int width, int height,
                                      const JpegOptions& options) {
    // The row loop below indexes by width and height alone, so the buffer must match them exactly:
    // 4 x 2 pixels need 24 bytes.
    if (rgb.size() != static_cast<std::size_t>(width) * height * 3) {
        throw std::invalid_argument("fixture JPEG pixels do not match its size");
    }
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    // Needed before jpeg_create_compress(), which can already report errors. The standard handler
    // prints a fatal error and exits the process.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    // Starting from null and zero makes libjpeg allocate the output itself and grow it as needed.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so they come after it; quality and progression then
    // adjust them.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, options.quality, TRUE);
    if (options.progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    // jpeg_write_scanlines() advances next_scanline, so the loop keeps no counter of its own.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&rgb[cinfo.next_scanline * stride]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // buffer and size are final only after jpeg_finish_compress(). Destroying the compressor does
    // not free the buffer, hence the free() after the copy.
    std::vector<unsigned char> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

std::vector<unsigned char> makeJpeg(int width, int height,
                                    const std::function<Rgb(int x, int y)>& colour,
                                    const JpegOptions& options) {
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
    unsigned char* p = rgb.data();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, p += 3) {
            const Rgb c = colour(x, y);
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
    }
    return encodeJpeg(rgb, width, height, options);
}

namespace {
void appendBytes(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
// Memory needs no flushing, but with a null function libpng would use its default, which takes the
// io pointer for a FILE*.
void noFlush(png_structp) {}
}  // namespace

std::vector<unsigned char> makePng(const PngLayout& layout) {
    std::vector<unsigned char> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("fixture PNG could not be written");
    }
    png_set_write_fn(png, &out, appendBytes, noFlush);
    png_set_IHDR(png, info, layout.width, layout.height, layout.bitDepth, layout.colorType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    for (const Rgb& c : layout.palette) palette.push_back(png_color{c.r, c.g, c.b});
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    // Alphas match palette entries by index, and entries past the end are opaque: three colours
    // with {0, 128} give transparent, half transparent and opaque.
    if (!layout.trnsAlpha.empty()) {
        png_set_tRNS(png, info, layout.trnsAlpha.data(), static_cast<int>(layout.trnsAlpha.size()),
                     nullptr);
    }
    if (layout.greyTrns) {
        // The key is compared with raw samples, so it is in the picture's own bit depth: 0 to 15
        // at 4 bits.
        png_color_16 key{};
        key.gray = static_cast<png_uint_16>(layout.greyTrnsValue);
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    for (const auto& r : layout.rows) rows.push_back(const_cast<png_bytep>(r.data()));
    // Reads layout.height row pointers, so rows must hold that many. It makes the Adam7 passes
    // itself, so interlaced pictures take full rows too.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace fixtures
