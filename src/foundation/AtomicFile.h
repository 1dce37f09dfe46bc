#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace fund {

// Replaces the file at path with the given bytes so that a crash or kill at any moment leaves
// either the old file or the new one, whole: a temporary file in the same folder is written,
// flushed to disk and renamed over the old one. Returns false when the file was not replaced
// (the old one, if any, is untouched).
[[nodiscard]] bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size);
[[nodiscard]] bool WriteFileAtomically(const std::string& path, const std::string& bytes);

// Points inside WriteFileAtomically where a test can interrupt it.
enum class AtomicWriteStep {
    kCreated,      // the temporary file exists, nothing written
    kHalfWritten,  // the first half of the bytes are written
    kWritten,      // all bytes written, not yet flushed
    kSynced,       // flushed, not yet renamed
};

// Test hook: called at every step; returning true stops the write there as if the process
// had been killed (the temporary file stays behind, the target is not renamed) and the
// write reports failure. An empty function removes the hook.
void SetAtomicWriteInterrupt(std::function<bool(AtomicWriteStep)> hook);

}  // namespace fund
