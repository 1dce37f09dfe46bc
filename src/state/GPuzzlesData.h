#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "state/PlayMode.h"
#include "state/PuzzleData.h"

// The records of one picture package: one CPuzzleData per play mode, kept in the package's
// record file (PackageInfo::GetRecordFile).
class CGPuzzlesData {
public:
    static constexpr int kModes = kPlayModes;
    // Version and magic, the mode count, four mode blocks.
    static constexpr std::size_t kFileBytes = 8 + 4 + kModes * CPuzzleData::kBytes;

    // Empty records for the file at fileName (a full path; null counts as empty).
    explicit CGPuzzlesData(const char* fileName);

    std::string GetFileName() const { return fileName; }
    // The records of a play mode; null for a value that is no mode.
    CPuzzleData* GetData(PlayMode mode);

    // Reads the file. False when it is missing, damaged or cut short: the blocks it did not
    // read whole keep what they held.
    bool Load();
    // The reading part of Load, from any stream of the file's bytes.
    bool LoadFrom(std::istream& in);
    // The bytes Save writes, to any stream (whose state tells whether they were written).
    void WriteTo(std::ostream& out) const;
    // Replaces the file atomically with all four blocks; false (with a log line) when it was
    // not replaced.
    bool Save();

private:
    // Reads the blocks; returns why the file is not used, or null.
    const char* Read(std::istream& in);

    CPuzzleData modes[kModes];
    std::string fileName;
};

// Holds the records of the package in use, one package at a time.
class CGPuzzlesDataMgr {
public:
    static CGPuzzlesDataMgr* Instance();

    // The records of the file at fileName: those held when they are of that file (not read
    // again), else the file's records, loaded now in place of the held ones. Owned here; valid
    // until records of another file are asked for.
    CGPuzzlesData* GetPuzzleData(const char* fileName);
    // The records held, or null before the first call with a file name.
    CGPuzzlesData* GetPuzzleData() { return current.get(); }

private:
    CGPuzzlesDataMgr() = default;

    std::unique_ptr<CGPuzzlesData> current;
};
