#pragma once

#include <cstdint>
#include <vector>

namespace pack {

using Bytes = std::vector<std::uint8_t>;

// An RGB picture, 3 bytes a pixel, rows top first.
struct Photo {
    int width = 0;
    int height = 0;
    Bytes rgb;

    Photo() = default;
    Photo(int w, int h) : width(w), height(h), rgb(std::size_t(w) * std::size_t(h) * 3) {}
    std::uint8_t* at(int x, int y) { return rgb.data() + (std::size_t(y) * width + x) * 3; }
    const std::uint8_t* at(int x, int y) const {
        return rgb.data() + (std::size_t(y) * width + x) * 3;
    }
};

}  // namespace pack
