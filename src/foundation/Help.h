#pragma once

#include <cstdlib>
#include <utility>

namespace Help {

// Shuffles the first count elements: count swaps of two positions drawn from lrand48, so
// the order follows the seed the scene manager gave the generator at start.
template <class T>
void RandArray(T* array, int count) {
    if (!array || count <= 0) return;
    for (int round = 0; round < count; ++round) {
        const long a = lrand48() % count;
        const long b = lrand48() % count;
        std::swap(array[a], array[b]);
    }
}

}  // namespace Help
