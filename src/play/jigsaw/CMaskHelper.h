#pragma once

#include <memory>
#include <vector>

class CImage;

namespace Jigsaw {

// The tab mask of the current piece count, kept across puzzles so a new one with the same count
// does not load it again. Part of the game world; the pictures live until Clear, a Get for
// another count, or the world's end.
class CMaskHelper {
public:
    static CMaskHelper* Instance();
    ~CMaskHelper();
    CMaskHelper(const CMaskHelper&) = delete;
    CMaskHelper& operator=(const CMaskHelper&) = delete;

    // The mask list for n pieces a side: a null entry followed by the mask ("masko<n>", under
    // "xlarge/" on extra-large screens). Loaded only when n differs from the cached count; a
    // missing file leaves the mask empty (without alpha). The pictures stay owned here.
    std::vector<CImage*> Get(int n);
    // Deletes the cached pictures and forgets their count, so the next Get loads again.
    void Clear();

private:
    CMaskHelper();

    int count = 0;
    std::vector<std::unique_ptr<CImage>> masks;
};

}  // namespace Jigsaw
