#pragma once

// Small pictures, files and folders made at run time for the media tests.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fixtures {

struct Rgb {
    unsigned char r, g, b;
};

// A baseline JPEG of the given size; colour(x, y) gives each pixel. Quality 95.
std::vector<unsigned char> makeJpeg(int width, int height,
                                    const std::function<Rgb(int x, int y)>& colour);

// A PNG written straight with libpng: any colour type and depth, optional palette, optional
// tRNS chunk, raw rows exactly as they go into the file.
struct PngLayout {
    int width = 1;
    int height = 1;
    int colorType = 0;  // PNG_COLOR_TYPE_*
    int bitDepth = 8;
    std::vector<std::vector<unsigned char>> rows;
    std::vector<Rgb> palette;
    std::vector<unsigned char> trnsAlpha;  // palette alphas
    bool greyTrns = false;                 // tRNS for a grey picture
    int greyTrnsValue = 0;
    bool interlaced = false;

    static PngLayout of(int w, int h, int type, int depth,
                        std::vector<std::vector<unsigned char>> pixelRows = {}) {
        PngLayout s;
        s.width = w;
        s.height = h;
        s.colorType = type;
        s.bitDepth = depth;
        s.rows = std::move(pixelRows);
        return s;
    }
};
std::vector<unsigned char> makePng(const PngLayout& layout);

// A fresh folder under the system's temporary folder, removed with its files at destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // Folder path with a trailing "/".
    const std::string& path() const { return path_; }
    std::string write(const std::string& name, const std::vector<unsigned char>& bytes) const;
    std::string write(const std::string& name, const std::string& text) const;

private:
    std::string path_;
};

// A 16-bit mono PCM WAV file image of `samples` samples of a square wave.
std::vector<unsigned char> makeWav(int sampleRate, int samples);

}  // namespace fixtures
