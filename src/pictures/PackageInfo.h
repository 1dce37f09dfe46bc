#pragma once

#include <iosfwd>
#include <string>

class CRecord;

// One picture package: numbered pictures 1..count with a thumbnail, built into the
// resources ("memory") or installed below the self storage directory.
class PackageInfo {
public:
    static constexpr int kMaxCount = 256;

    PackageInfo() = default;

    // Fills every field from a catalogue record. False for a record to skip: no usable name
    // (empty, or one that would lead a path out of its folder) or fewer than one picture.
    bool LoadFromRecord(CRecord* record);

    bool IsBuiltIn() const { return location == "memory"; }
    // A menu entry shown among the packages ("@" first), not a real package.
    bool IsInner() const { return !name.empty() && name[0] == '@'; }

    std::string GetDirName() const;
    std::string GetSaveDirName() const;
    std::string GetRecordFile() const;
    // Picture i (1-based): directory + "/" + i + ".jpg".
    std::string GetFileName(int i) const;
    std::string GetThumb() const;
    std::string GetInfoImage() const;
    // Inner: the name without "@"; otherwise name + "(" + count + ")".
    std::string GetTitle() const;
    // The package archive's download address.
    std::string GetUrl() const;
    // 0 no picture present, 1 some, 2 all count pictures and the thumbnail.
    int Check() const;
    // count = the number of consecutive protected pictures present from 1 on.
    void CalcCount();

    // True for a name that keeps every derived path inside the package's own folder.
    static bool IsSafeName(const std::string& name);

    int version = 0;
    int price = 0;
    int count = 0;
    int id = 0;
    std::string name;
    std::string location = "memory";
    std::string url;
};

// The catalogue record line: a tab, then id=,name=,count=,version=,price=,location=,url=.
std::ostream& operator<<(std::ostream& out, const PackageInfo& info);
