#pragma once

// Files and folders made at run time for the media tests; pictures come from ImageFixtures.h.

#include <cstdint>
#include <string>
#include <vector>

#include "ImageFixtures.h"

namespace fixtures {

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
