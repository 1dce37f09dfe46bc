#pragma once

#include <string>

namespace catalogue {

// The folder tree the server answers from: ROOT/<scale>/more/more.zip,
// ROOT/<scale>/jigsaw/info.zip and ROOT/<scale>/jigsaw/packages/<name>.zip.
class Content {
public:
    explicit Content(std::string root);

    // The regular file ROOT/scale/relative, or empty when there is none. Callers pass only
    // pieces that were checked to hold no separator or "..".
    std::string find(const std::string& scale, const std::string& relative) const;
    const std::string& root() const { return m_root; }

private:
    std::string m_root;  // ends in "/"
};

}  // namespace catalogue
