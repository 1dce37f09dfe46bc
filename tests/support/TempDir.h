#pragma once

#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with its files at destruction.
// Throws when the folder cannot be made, so no test writes somewhere it did not mean to.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Absolute folder path with a trailing "/".
    const std::string& path() const { return path_; }
    // Writes a file at path() + name, making its folders; returns its full path.
    std::string write(const std::string& name, const std::vector<unsigned char>& bytes) const;
    std::string write(const std::string& name, const std::string& text) const;

private:
    std::string path_;
};
