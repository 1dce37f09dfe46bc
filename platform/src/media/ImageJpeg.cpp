#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include <jpeglib.h>

#include "media/ImageCodec.h"
#include "media/PictureSize.h"
#include "plat/media/JpegRows.h"
#include "plat/system/Host.h"

namespace plat::codec {
namespace {

struct JpegErrorState {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void fail(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegErrorState*>(cinfo->err);
    err->mgr.format_message(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

[[noreturn]] void onJpegError(j_common_ptr cinfo) { fail(cinfo); }

// libjpeg only warns about premature end of data and corrupt segments and then fills the rest
// of the picture with grey; for us such a file is broken.
void onJpegMessage(j_common_ptr cinfo, int level) {
    if (level < 0) fail(cinfo);
}

// Routes libjpeg's errors and warnings to the state's jump; the caller sets the jump.
void useErrorState(jpeg_decompress_struct& cinfo, JpegErrorState& err) {
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = onJpegError;
    err.mgr.emit_message = onJpegMessage;
}

// Reads the header of data and checks the picture's size; on failure cinfo is destroyed.
// Called after the caller's setjmp, whose frame an error jumps back to.
bool readHeader(jpeg_decompress_struct& cinfo, const unsigned char* data, std::size_t length,
                std::string& why) {
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(length));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        why = "no JPEG picture";
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // The whole picture counts even when cropped: libjpeg's own buffers follow its full width,
    // and for a progressive file its full size.
    if (!pictureSizeAllowed(cinfo.image_width, cinfo.image_height, why)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    return true;
}

// Starts decompressing into space, which must give channels components a pixel; on failure
// cinfo is destroyed.
bool startDecompress(jpeg_decompress_struct& cinfo, J_COLOR_SPACE space, int channels,
                     std::string& why) {
    cinfo.out_color_space = space;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != channels) {
        why = "unsupported colour space";
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    return true;
}

// The row loops are kept out of the functions that call setjmp, and not inlined there: in the
// browser build every call made from such a function goes through a slow trampoline.

// Decodes the first `height` rows into `pixels`, rowBytes apart, through `scratch` when given
// (rows wider than those kept); false when rows are missing.
[[gnu::noinline]] bool readRows(jpeg_decompress_struct& cinfo, int height, unsigned char* pixels,
                                std::size_t rowBytes, std::vector<unsigned char>* scratch) {
    while (static_cast<int>(cinfo.output_scanline) < height) {
        unsigned char* dest = pixels + cinfo.output_scanline * rowBytes;
        JSAMPROW row = scratch ? scratch->data() : dest;
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) return false;
        if (scratch) std::memcpy(dest, scratch->data(), rowBytes);
    }
    return true;
}

// Hands every row to `sink`; false when rows are missing.
[[gnu::noinline]] bool handRows(jpeg_decompress_struct& cinfo, int height, JpegRowSink& sink) {
    while (static_cast<int>(cinfo.output_scanline) < height) {
        const int y = static_cast<int>(cinfo.output_scanline);
        JSAMPROW row = sink.row(y);
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) return false;
        sink.rowDone(y);
    }
    return true;
}

// Everything with a destructor lives in the caller's frame, so longjmp skips none.
bool decode(jpeg_decompress_struct& cinfo, JpegErrorState& err, const unsigned char* data,
            std::size_t length, bool rgba, int maxWidth, int maxHeight, Decoded& out,
            std::vector<unsigned char>& scratch, std::string& why) {
    useErrorState(cinfo, err);
    if (setjmp(err.jump)) {
        why = err.message;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    if (!readHeader(cinfo, data, length, why)) return false;
    const int channels = rgba ? 4 : 3;
    int width = static_cast<int>(cinfo.image_width);
    int height = static_cast<int>(cinfo.image_height);
    if (maxWidth > 0 && maxWidth < width) width = maxWidth;
    if (maxHeight > 0 && maxHeight < height) height = maxHeight;

    if (!startDecompress(cinfo, rgba ? JCS_EXT_RGBA : JCS_RGB, channels, why)) return false;
    if (static_cast<int>(cinfo.output_width) > width) {
        // Skips decoding the columns right of the limit. Chroma upsampling looks one sample
        // past each pixel, so a block more is decoded to keep the kept edge exact.
        JDIMENSION x = 0;
        JDIMENSION w = std::min<JDIMENSION>(
            cinfo.output_width, static_cast<JDIMENSION>(width + cinfo.max_h_samp_factor * DCTSIZE));
        jpeg_crop_scanline(&cinfo, &x, &w);
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * channels;
    const bool direct = static_cast<int>(cinfo.output_width) == width;
    try {
        out.pixels.resize(rowBytes * static_cast<std::size_t>(height));
        if (!direct) scratch.resize(static_cast<std::size_t>(cinfo.output_width) * channels);
    } catch (const std::bad_alloc&) {
        why = "out of memory";
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    if (!readRows(cinfo, height, out.pixels.data(), rowBytes, direct ? nullptr : &scratch)) {
        why = "rows missing";
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Rows below a crop limit are never decoded, so only a whole picture is read to its end.
    if (cinfo.output_scanline == cinfo.output_height) jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    out.width = width;
    out.height = height;
    out.alpha = rgba;
    return true;
}

// As decode, for decodeJpegRows; `refused` tells a refusal by the sink from bad data.
bool decodeRows(jpeg_decompress_struct& cinfo, JpegErrorState& err, const unsigned char* data,
                std::size_t length, JpegRowSink& sink, bool& refused, std::string& why) {
    useErrorState(cinfo, err);
    if (setjmp(err.jump)) {
        why = err.message;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    if (!readHeader(cinfo, data, length, why) || !startDecompress(cinfo, JCS_RGB, 3, why))
        return false;
    const int height = static_cast<int>(cinfo.output_height);
    if (!sink.begin(static_cast<int>(cinfo.output_width), height)) {
        refused = true;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    if (!handRows(cinfo, height, sink)) {
        why = "rows missing";
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

bool decodeJpeg(const unsigned char* data, std::size_t length, bool rgba, int maxWidth,
                int maxHeight, Decoded& out, std::string& why) {
    if (!data || length == 0) {
        why = "no data";
        return false;
    }
    jpeg_decompress_struct cinfo;
    JpegErrorState err;
    std::vector<unsigned char> scratch;
    if (decode(cinfo, err, data, length, rgba, maxWidth, maxHeight, out, scratch, why)) return true;
    out = Decoded();
    return false;
}

}  // namespace plat::codec

namespace plat {

bool decodeJpegRows(const void* data, std::size_t length, JpegRowSink& sink,
                    const std::string& source) {
    std::string why = "no data";
    bool refused = false;
    if (data && length > 0) {
        jpeg_decompress_struct cinfo;
        codec::JpegErrorState err;
        if (codec::decodeRows(cinfo, err, static_cast<const unsigned char*>(data), length, sink,
                              refused, why))
            return true;
    }
    if (!refused) Host::log("image", "cannot decode %s: %s", source.c_str(), why.c_str());
    return false;
}

}  // namespace plat
