/*
 * Turns pixels and sound samples into the bytes of finished files, and seals such bytes in a
 * container. The picture and WAV encoders work wholly in memory, while MP3 goes through two
 * scratch files and a separate program that reads the output of encodeWav. PNG and MP3 report
 * failure as an empty vector, so callers have to test for that before they use the result.
 */
#include "Encoders.h"

#include "foundation/Container.h"
#include "foundation/ContainerKey.h"
#include "foundation/LittleEndian.h"

#include <jpeglib.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

// POSIX leaves this declaration to the program; it lets lame inherit our environment.
extern char** environ;

namespace assets {

namespace {

// libpng delivers its output in pieces, so each call appends to the vector registered with
// png_set_write_fn.
void appendPng(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Exactly four characters are copied, without the terminator, which is why "fmt " needs its
// trailing space.
void putTag(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

bool writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(f);
}

}  // namespace

Bytes encodePng(const Pixels& pixels) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, where the half-written output is dropped and
    // empty bytes are returned.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendPng, nullptr);
    // Unfiltered rows at the strongest level: our flat-coloured drawings come out smaller
    // than with adaptive filters and decode about twice as fast, which the game's start
    // waits for.
    png_set_compression_level(png, 9);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    // Any channel count other than 4 is declared as RGB, so such rows must hold three bytes per
    // pixel.
    png_set_IHDR(png, info, png_uint_32(pixels.width), png_uint_32(pixels.height), 8,
                 pixels.channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < pixels.height; ++y)
        png_write_row(png, const_cast<png_bytep>(pixels.at(0, y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes encodeJpeg(const Pixels& pixels, int quality) {
    Pixels rgb = toRgb(pixels, Colour{1, 1, 1, 1});
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // The standard handler ends the process on a fatal error, so there is no empty result to test
    // for as with encodePng.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates and grows one itself. Pointer and size are final only
    // after jpeg_finish_compress, and freeing the buffer is left to us.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(rgb.width);
    cinfo.image_height = JDIMENSION(rgb.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.optimize_coding = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = rgb.at(0, int(cinfo.next_scanline));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    free(buffer);
    return out;
}

Bytes encodeWav(const std::vector<float>& samples, int sampleRate) {
    Bytes b;
    const unsigned dataBytes = unsigned(samples.size() * 2);
    putTag(b, "RIFF");
    // The size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for
    // the data header, then the samples. 1000 samples give 36 + 2000 = 2036.
    fund::AppendLe32(b, 36 + dataBytes);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    fund::AppendLe32(b, 16);
    fund::AppendLe16(b, 1);  // PCM
    fund::AppendLe16(b, 1);  // mono
    fund::AppendLe32(b, unsigned(sampleRate));
    fund::AppendLe32(b, unsigned(sampleRate * 2));
    fund::AppendLe16(b, 2);
    fund::AppendLe16(b, 16);
    putTag(b, "data");
    fund::AppendLe32(b, dataBytes);
    for (float s : samples) {
        // Scaling by 32767 keeps both ends in range: 1.5 is clipped and becomes 32767, and -1
        // becomes -32767, stored as 0x8001.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        fund::AppendLe16(b, std::uint16_t(v & 0xFFFF));
    }
    return b;
}

Bytes encodeMp3(const std::vector<float>& samples, int sampleRate, const std::string& workDir) {
    // The scratch names are fixed, so two calls must not share a workDir at the same time.
    const std::string wav = workDir + "/.encode.wav";
    const std::string mp3 = workDir + "/.encode.mp3";
    if (!writeFile(wav, encodeWav(samples, sampleRate))) return {};
    // Constant bit rate, no ID3 tag, no replay-gain scan: the output depends only on the
    // samples and lame's version.
    const char* argv[] = {LAME_EXECUTABLE,
                          "--quiet",
                          "--nohist",
                          "--noreplaygain",
                          "--cbr",
                          "-b",
                          "96",
                          "-m",
                          "m",
                          "-q",
                          "2",
                          wav.c_str(),
                          mp3.c_str(),
                          nullptr};
    pid_t pid = 0;
    Bytes out;
    if (posix_spawn(&pid, LAME_EXECUTABLE, nullptr, nullptr, const_cast<char**>(argv), environ) ==
        0) {
        int status = 0;
        // The MP3 is complete only once lame has ended. A death by signal counts as failure, just
        // like a non-zero exit code.
        waitpid(pid, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            std::ifstream f(mp3, std::ios::binary);
            out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        }
    }
    // Both files go on success and on failure alike; removing one that was never made only returns
    // an error, which is ignored.
    std::remove(wav.c_str());
    std::remove(mp3.c_str());
    return out;
}

Bytes protect(const Bytes& payload) { return Crypt::SealContainer(payload, Crypt::ContainerKey()); }

}  // namespace assets
