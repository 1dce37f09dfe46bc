#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace plat {

// Replaces the file at path with the given bytes so that a crash or kill at any moment leaves
// either the old file or the new one, whole: a temporary file in the same folder is written,
// flushed to disk, renamed over the old one, and the folder is flushed. The new file gets the
// permission bits `mode`. Returns false when the file was not replaced (the old one, if any,
// is untouched) and logs why through Host.
[[nodiscard]] bool writeFileAtomically(const std::string& path, const void* data, std::size_t size,
                                       unsigned mode = 0644);
[[nodiscard]] bool writeFileAtomically(const std::string& path, const std::string& bytes,
                                       unsigned mode = 0644);

// True for the name (without folder) of a temporary file writeFileAtomically makes:
// "<target name>.tessarion-tmp-" followed by six letters or digits.
bool isAtomicWriteLeftover(const std::string& fileName);

// Removes the temporary files an interrupted writeFileAtomically left directly in folder
// (nothing else, no sub-folders); returns how many were removed.
int removeAtomicWriteLeftovers(const std::string& folder);

// Points inside writeFileAtomically where a test can interrupt it.
enum class AtomicWriteStep {
    kCreated,      // the temporary file exists, nothing written
    kHalfWritten,  // the first half of the bytes are written
    kWritten,      // all bytes written, not yet flushed
    kSynced,       // flushed, not yet renamed
};

// Called with the path after every file writeFileAtomically replaced (the browser host
// copies its storage into the page's database then). An empty function removes it.
void setAtomicWriteObserver(std::function<void(const std::string& path)> observer);

// Test hook: called at every step; returning true stops the write there as if the process
// had been killed (the temporary file stays behind, the target is not renamed) and the
// write reports failure. An empty function removes the hook.
void setAtomicWriteInterrupt(std::function<bool(AtomicWriteStep)> hook);

}  // namespace plat
