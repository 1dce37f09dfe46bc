#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "state/PlayMode.h"

// The per-mode choices of one play mode: 32 bytes in the storage file.
struct ModeConfig {
    std::uint8_t sizeIndex;  // size-slider position last used to start this mode
    std::uint8_t option;     // jigsaw: piece rotation; sliding tiles: tile numbers; 0 or 1
    std::uint8_t reserved[30];
};

// Four mode blocks indexed by play mode, then 4 reserved bytes: 132 bytes.
struct Config {
    ModeConfig modes[kPlayModes];
    std::uint8_t reserved[4];

    // The block of a play mode; mode must be one (IsPlayMode).
    ModeConfig& Of(PlayMode mode) { return modes[ModeNumber(mode)]; }
    const ModeConfig& Of(PlayMode mode) const { return modes[ModeNumber(mode)]; }
};

// 256 bytes: the config followed by 124 reserved bytes.
struct CGameData {
    Config config;
    std::uint8_t reserved[124];
};

// 1032 bytes: review counter and total foreground seconds, then reserved bytes.
struct CStatistics {
    std::int32_t reviewCount;  // declined review prompts; 255 once accepted
    std::int32_t playTime;     // total foreground time in seconds
    std::uint8_t reserved[1024];
};

static_assert(sizeof(ModeConfig) == 32 && sizeof(Config) == 132, "storage layout");
static_assert(sizeof(CGameData) == 256 && sizeof(CStatistics) == 1032, "storage layout");

// The file header: version 4096 and the magic number.
struct CVersion {
    static constexpr std::uint32_t kVersion = 4096;
    static constexpr std::uint32_t kMagic = 0x93E170A2u;
    std::uint32_t version = kVersion;
    std::uint32_t magic = kMagic;
    bool Check() const { return magic == kMagic; }
};

// The user id the file belongs to, stored as a 16-bit length and a container of the text
// with its zero byte under the container key.
class CUserID {
public:
    // Starts with the environment's user id.
    CUserID();
    std::string GetUserID() const { return userId; }
    void SetUserID(const std::string& id) { userId = id; }
    // True when it equals the environment's current user id byte for byte.
    bool Check() const;

private:
    std::string userId;
};

// Each writer and reader handles exactly the bytes of its record, little-endian. A short read
// fails the stream; so do a wrong magic and an unusable user-id record.
std::ostream& operator<<(std::ostream& out, const CVersion& v);
std::istream& operator>>(std::istream& in, CVersion& v);
std::ostream& operator<<(std::ostream& out, const CUserID& id);
std::istream& operator>>(std::istream& in, CUserID& id);
std::ostream& operator<<(std::ostream& out, const CGameData& data);
std::istream& operator>>(std::istream& in, CGameData& data);
std::ostream& operator<<(std::ostream& out, const CStatistics& stats);
std::istream& operator>>(std::istream& in, CStatistics& stats);

// "save.dat": the player's per-mode choices, play time and review counter, bound to the user
// id. Every change is written through with SetDirty(true).
class CGStorageData {
public:
    static constexpr std::size_t kReservedSize = 136;

    static CGStorageData* Instance();

    void SetFileName(const char* path);
    const std::string& GetFileName() const { return fileName; }
    // Reads the file; false (with the per-mode defaults) when it is missing, short, damaged
    // or written for another user. Statistics and reserved bytes keep what was read.
    bool Load();
    // The reading part of Load, from any stream of the file's bytes.
    bool LoadFrom(std::istream& in);
    // Marks the state changed and saves it.
    void SetDirty(bool value);
    bool IsDirty() const { return dirty; }
    // The bytes Save writes, under the environment's current user id, to any stream.
    bool WriteTo(std::ostream& out) const;
    // Writes the file when dirty; false when nothing was written (it then stays dirty).
    [[nodiscard]] bool Save();
    // Per-mode choices back to their defaults.
    void Reset();

    CGameData gameData;
    CStatistics statistics;
    std::uint8_t reserved[kReservedSize];

private:
    CGStorageData();
    // Reads the blocks of the file; on failure resets the choices and returns why, else null.
    const char* Read(std::istream& in);

    std::string fileName;
    bool dirty = false;
};
