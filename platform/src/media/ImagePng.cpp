#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include <png.h>

#include "media/ImageCodec.h"
#include "media/PictureSize.h"
#include "plat/media/Image.h"

namespace plat::codec {
namespace {

struct Reader {
    const unsigned char* data;
    std::size_t length;
    std::size_t pos;
    char error[160];  // libpng's message; a fixed buffer, as it is filled inside libpng
};

[[noreturn]] void onPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
[[noreturn]] void onPngReadError(png_structp png, png_const_charp message) {
    auto* reader = static_cast<Reader*>(png_get_error_ptr(png));
    std::snprintf(reader->error, sizeof reader->error, "%s", message);
    png_longjmp(png, 1);
}
void onPngWarning(png_structp, png_const_charp) {}

void readFromMemory(png_structp png, png_bytep dest, png_size_t count) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    if (count > r->length - r->pos) png_error(png, "truncated");
    std::memcpy(dest, r->data + r->pos, count);
    r->pos += count;
}

// A libpng reader of `reader`'s bytes and its info; false, both null, when there is no memory.
// The caller sets the jump for libpng's errors, which must stay in its own frame.
bool openReader(Reader& reader, png_structp& png, png_infop& info, std::string& why) {
    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, onPngReadError, onPngWarning);
    if (png) info = png_create_info_struct(png);
    if (info) {
        png_set_read_fn(png, &reader, readFromMemory);
        return true;
    }
    png_destroy_read_struct(&png, nullptr, nullptr);  // sets png to null; takes a null one
    why = "out of memory";
    return false;
}

// The picture's size and the layout of its decoded rows.
struct Layout {
    int width = 0;
    int height = 0;
    int channels = 0;
    int passes = 1;
    std::size_t rowBytes() const { return static_cast<std::size_t>(width) * channels; }
};

// Reads the header and asks libpng for 8-bit RGB or RGBA rows. Called inside a setjmp of the
// caller's; holds nothing with a destructor.
bool readLayout(png_structp png, png_infop info, Layout& layout, std::string& why) {
    // Each chunk's CRC already guards the compressed data; its second checksum costs a tenth
    // of the decode.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_set_user_limits(png, Image::kMaxSide, Image::kMaxSide);
    png_read_info(png, info);
    if (!pictureSizeAllowed(png_get_image_width(png, info), png_get_image_height(png, info), why))
        return false;

    const png_byte colorType = png_get_color_type(png, info);
    const png_byte depth = png_get_bit_depth(png, info);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    layout.passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    layout.width = static_cast<int>(png_get_image_width(png, info));
    layout.height = static_cast<int>(png_get_image_height(png, info));
    layout.channels = png_get_channels(png, info);
    if ((layout.channels != 3 && layout.channels != 4) ||
        png_get_rowbytes(png, info) != layout.rowBytes()) {
        why = "unsupported pixel layout";
        return false;
    }
    return true;
}

// Sizes `pixels` for the whole picture and decodes every row into it, all passes.
bool readWhole(png_structp png, const Layout& layout, PixelBuffer& pixels,
               std::vector<png_bytep>& rows, std::string& why) {
    const std::size_t rowBytes = layout.rowBytes();
    try {
        pixels.resize(rowBytes * static_cast<std::size_t>(layout.height));
        rows.resize(static_cast<std::size_t>(layout.height));
    } catch (const std::bad_alloc&) {
        why = "out of memory";
        return false;
    }
    for (int y = 0; y < layout.height; ++y) rows[y] = pixels.data() + y * rowBytes;
    png_read_image(png, rows.data());
    return true;
}

// Everything with a destructor lives in the caller's frame, so longjmp skips none.
bool decode(Reader& reader, Decoded& out, std::vector<png_bytep>& rows, std::string& why) {
    png_structp png = nullptr;
    png_infop info = nullptr;
    if (!openReader(reader, png, info, why)) return false;
    if (setjmp(png_jmpbuf(png))) {
        why = reader.error;
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    Layout layout;
    if (!readLayout(png, info, layout, why) || !readWhole(png, layout, out.pixels, rows, why)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // Reads through IEND so a damaged end of the image data is noticed too.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    out.width = layout.width;
    out.height = layout.height;
    out.alpha = layout.channels == 4;
    return true;
}

// Hands every row to `sink`, decoding it there unless `rows` holds the whole picture already;
// false when the sink stops. Kept out of the function that calls setjmp, inlined neither: in
// the browser build every call made from that one goes through a slow trampoline.
[[gnu::noinline]] bool handRows(png_structp png, const Layout& layout,
                                const std::vector<png_bytep>& rows, RowSink& sink) {
    for (int y = 0; y < layout.height; ++y) {
        unsigned char* row = sink.row(y);
        if (rows.empty()) {
            png_read_row(png, row, nullptr);
        } else {
            std::memcpy(row, rows[y], layout.rowBytes());
        }
        if (!sink.rowDone(y)) return false;
    }
    return true;
}

// As decode, handing the rows to `sink`; `stopped` tells a refusal by the sink from bad data.
bool decodeRows(Reader& reader, RowSink& sink, PixelBuffer& whole, std::vector<png_bytep>& rows,
                bool& stopped, std::string& why) {
    png_structp png = nullptr;
    png_infop info = nullptr;
    if (!openReader(reader, png, info, why)) return false;
    if (setjmp(png_jmpbuf(png))) {
        why = reader.error;
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    Layout layout;
    if (!readLayout(png, info, layout, why)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    if (!sink.begin(layout.width, layout.height, layout.channels == 4)) {
        stopped = true;
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // An interlaced picture's rows are complete only after its last pass, so it is decoded
    // whole first.
    if (layout.passes > 1 && !readWhole(png, layout, whole, rows, why)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    if (!handRows(png, layout, rows, sink)) {
        stopped = true;
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

struct Writer {
    std::vector<unsigned char>* out;
};

void writeToMemory(png_structp png, png_bytep src, png_size_t count) {
    auto* w = static_cast<Writer*>(png_get_io_ptr(png));
    bool ok = true;
    try {
        w->out->insert(w->out->end(), src, src + count);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok) png_error(png, "out of memory");
}

void flushNothing(png_structp) {}

bool encode(int width, int height, bool alpha, Writer& writer, std::vector<png_bytep>& rows) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &writer, writeToMemory, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool decodePng(const unsigned char* data, std::size_t length, Decoded& out, std::string& why) {
    if (!data || length < 8 || png_sig_cmp(data, 0, 8) != 0) {
        why = "not a PNG file";
        return false;
    }
    Reader reader{data, length, 0, {}};
    std::vector<png_bytep> rows;
    if (decode(reader, out, rows, why)) return true;
    out = Decoded();
    return false;
}

bool decodePngRows(const unsigned char* data, std::size_t length, RowSink& sink, bool& stopped,
                   std::string& why) {
    stopped = false;
    if (!data || length < 8 || png_sig_cmp(data, 0, 8) != 0) {
        why = "not a PNG file";
        return false;
    }
    Reader reader{data, length, 0, {}};
    PixelBuffer whole;
    std::vector<png_bytep> rows;
    return decodeRows(reader, sink, whole, rows, stopped, why);
}

bool encodePng(const unsigned char* pixels, int width, int height, bool alpha,
               std::vector<unsigned char>& out) {
    if (!pixels || width <= 0 || height <= 0) return false;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * (alpha ? 4 : 3);
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    // libpng takes non-const row pointers but only reads them when writing.
    for (int y = 0; y < height; ++y) rows[y] = const_cast<png_bytep>(pixels + y * rowBytes);
    out.clear();
    Writer writer{&out};
    if (encode(width, height, alpha, writer, rows)) return true;
    out.clear();
    return false;
}

}  // namespace plat::codec
