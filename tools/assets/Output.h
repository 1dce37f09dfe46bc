#pragma once

#include "Encoders.h"

#include <atomic>
#include <string>

namespace assets {

// Writes resource files below ROOT/normal/ (scale 1) and ROOT/large/ (scale 2), making
// folders as needed. A failed write is remembered, so the program can exit non-zero.
// Writers on several threads may share one output as long as their files differ.
class Output {
public:
    explicit Output(std::string root);

    static const char* directoryFor(int scale) { return scale == 2 ? "large/" : "normal/"; }
    void write(int scale, const std::string& name, const Bytes& bytes);
    void writeBoth(const std::string& name, const Bytes& bytes);
    // Folder for temporary files of the encoders.
    const std::string& root() const { return m_root; }
    bool ok() const { return m_ok; }

private:
    std::string m_root;
    std::atomic<bool> m_ok{true};
};

}  // namespace assets
