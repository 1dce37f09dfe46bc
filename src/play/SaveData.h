#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Container.h"
#include "state/PlayMode.h"

// The header of every per-game save file: six 32-bit integers, stored little-endian.
struct SaveDataHead {
    static constexpr std::int32_t kMagic = 0x7FD8A332;
    static constexpr std::size_t kBytes = 24;

    std::int32_t magic = kMagic;
    PlayMode mode = PlayMode::Jigsaw;
    std::int32_t pieces = 0;   // pieces per side
    std::int32_t picture = 0;  // 1-based within the package
    std::int32_t extra = 0;    // the mode's extra option
    std::int32_t seconds = 0;  // elapsed play time

    // mode "_" extra "_" pieces "_" picture ".sav", e.g. 1_0_4_7.sav.
    std::string ToPostfixName() const;
    // Whether other is a header of the same game: all fields but the seconds are equal.
    bool SameGame(const SaveDataHead& other) const;
    // Writes / reads the kBytes of the header at p.
    void StoreTo(unsigned char* p) const;
    static SaveDataHead LoadFrom(const unsigned char* p);
};

// The save-file container: header and body enciphered under the player's user key.
namespace SaveFile {

// Bytes of the file that holds a plain content of plainLength bytes.
std::size_t FileLength(std::size_t plainLength);

// The plain content: head followed by body.
std::vector<unsigned char> Compose(const SaveDataHead& head, Crypt::ByteView body);

// Seals plain under the user key of userId and replaces the file at path atomically. False,
// with a log line, when the file was not replaced.
bool Write(const std::string& path, Crypt::ByteView plain, const std::string& userId);

// The whole file at path, when it holds 1 to maxBytes bytes. A larger file is refused before
// anything is read from it (logged); a missing or empty one is no saved game (not logged).
bool Read(const std::string& path, std::size_t maxBytes, std::vector<unsigned char>& bytes);

// Deciphers file bytes in place under the user key of userId and checks them against the
// game's own header: a container of exactly plainLength plain bytes whose header names the
// same game. Null when accepted: bytes then hold the plain content. Otherwise the reason the
// file is not used.
const char* Open(std::vector<unsigned char>& bytes, const std::string& userId,
                 const SaveDataHead& own, std::size_t plainLength);

}  // namespace SaveFile
