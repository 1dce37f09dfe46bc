/*
 * Finds, reads and decodes the files that the asset tests look at. Callers chain the functions: a
 * folder from resourceDir or serverDir, bytes from readFile or readZipEntry, openContainer for
 * protected files, then decodePng or decodeJpeg into a Decoded. Unreadable input comes back as
 * empty bytes or false. Both decoders leave their C library on an error by a long jump to a setjmp
 * point, which frees the library's state.
 */
#include "ResourceFiles.h"

#include "foundation/Container.h"
#include "foundation/ContainerKey.h"

#include <jpeglib.h>
#include <png.h>
#include <zip.h>

#include <csetjmp>
#include <cstring>
#include <fstream>
#include <iterator>

namespace restest {

std::string resourceDir(int scale) {
    return std::string(TESSARION_RESOURCE_DIR) + (scale == 2 ? "large/" : "normal/");
}

std::string serverDir(int scale) {
    return std::string(TESSARION_SERVER_DIR) + std::to_string(scale) + "/";
}

Bytes readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    // A stream that failed to open yields no characters, so a missing file and an empty one both
    // give an empty vector.
    return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

Bytes readZipEntry(const std::string& archive, const std::string& entry) {
    int error = 0;
    zip_t* z = zip_open(archive.c_str(), ZIP_RDONLY, &error);
    if (!z) return {};
    Bytes bytes;
    zip_stat_t st;
    if (zip_stat(z, entry.c_str(), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
        if (zip_file_t* f = zip_fopen(z, entry.c_str(), 0)) {
            bytes.resize(st.size);
            // zip_fread returns -1 on an error and may return fewer bytes than asked for; either
            // way the partial entry is dropped, so callers see a whole entry or nothing.
            if (zip_fread(f, bytes.data(), st.size) != zip_int64_t(st.size)) bytes.clear();
            zip_fclose(f);
        }
    }
    // Closes the archive without writing anything back, which suits one opened read-only.
    zip_discard(z);
    return bytes;
}

bool openContainer(Bytes& bytes) {
    // An empty result counts as a failure too, so true means there are bytes to decode.
    return Crypt::OpenContainer(bytes, Crypt::ContainerKey()) && !bytes.empty();
}

namespace {

struct PngSource {
    const Bytes* bytes;
    std::size_t pos;
};

void readPng(png_structp png, png_bytep out, png_size_t length) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    // png_error does not return: it jumps to the setjmp point in decodePng, so the copy below is
    // not reached.
    if (src->pos + length > src->bytes->size()) png_error(png, "truncated");
    std::memcpy(out, src->bytes->data() + src->pos, length);
    src->pos += length;
}

struct JpegError {
    // Must stay the first member: libjpeg hands back a pointer to mgr, and jpegFail casts it to
    // the whole JpegError to reach jump.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

void jpegFail(j_common_ptr cinfo) {
    // The default error_exit of libjpeg ends the process; jumping out lets decodeJpeg return false
    // instead.
    std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

}  // namespace

bool decodePng(const Bytes& bytes, Decoded& out) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    PngSource src{&bytes, 0};
    // Set before the first call that reads, since libpng's default error handler jumps here, as
    // does readPng on truncated data.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &src, readPng);
    png_read_info(png, info);
    const int type = png_get_color_type(png, info);
    // Other forms are refused rather than converted, because the row size below counts one byte
    // per channel and 3 or 4 channels.
    if (png_get_bit_depth(png, info) != 8 ||
        (type != PNG_COLOR_TYPE_RGB && type != PNG_COLOR_TYPE_RGBA)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    out.width = int(png_get_image_width(png, info));
    out.height = int(png_get_image_height(png, info));
    out.channels = type == PNG_COLOR_TYPE_RGBA ? 4 : 3;
    out.pixels.assign(std::size_t(out.width) * out.height * out.channels, 0);
    for (int y = 0; y < out.height; ++y)
        png_read_row(png, out.pixels.data() + std::size_t(y) * out.width * out.channels, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool decodeJpeg(const Bytes& bytes, Decoded& out) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Has to be set between reading the header and starting decompression; it makes a greyscale
    // file come out with 3 channels too.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    out.width = int(cinfo.output_width);
    out.height = int(cinfo.output_height);
    out.channels = 3;
    out.pixels.assign(std::size_t(out.width) * out.height * 3, 0);
    while (cinfo.output_scanline < cinfo.output_height) {
        // output_scanline is advanced by the library with each row read, so it gives both the
        // row's place in pixels and the end of the loop.
        JSAMPROW row = out.pixels.data() + std::size_t(cinfo.output_scanline) * out.width * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace restest
