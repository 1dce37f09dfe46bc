#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The sectioned key=value record text of the catalogues:
//   Name{
//   key=value, key2=value2
//   }
// always read from its protected container form under the container key.

// One line of comma-separated key=value pairs, keys unique, ordered by key.
class CRecord {
public:
    CRecord() = default;
    explicit CRecord(const std::string& line);

    // The value for key, or the empty text when the key is absent.
    std::string ToString(const std::string& key) const;
    // The value read like atoi (blanks, sign, digits); 0 when absent or not a number.
    // Values beyond the int range saturate.
    int ToInt(const std::string& key) const;

    const std::map<std::string, std::string>& Pairs() const { return m_pairs; }

private:
    std::map<std::string, std::string> m_pairs;
};

// A named list of records in file order, with a cursor for First / Next.
class CSection {
public:
    CSection() = default;

    // Cursor to the first record; null when there are none. The pointer stays valid until
    // the section changes.
    CRecord* First();
    // Advances the cursor; null once it has passed the last record.
    CRecord* Next();
    // One parse step for a trimmed line; returns false when the line ("}") closes the section.
    bool AddLine(const std::string& line);

    const std::string& GetName() const { return m_name; }
    const std::vector<CRecord>& GetRecords() const { return m_records; }

private:
    std::string m_name;
    std::vector<CRecord> m_records;
    std::int32_t m_cursor = 0;
};

// The sections of one record text file, by name.
class CIni {
public:
    CIni() = default;
    // Reads path + ".cpt": an absolute path ("/..." or "X:...") as is, otherwise a resource
    // name resolved through plat::FileUtils. Missing or empty file: no sections.
    explicit CIni(const char* path);

    // Decodes the bytes of a file (a container under the container key, or any bytes) in
    // place and parses the text, replacing what was read before. False when the bytes were no
    // valid container (they are parsed all the same, normally to nothing usable).
    [[nodiscard]] bool ParseFileData(std::vector<unsigned char> bytes);
    // Parses record text up to its end or its first zero byte, replacing what was read before.
    void ParseText(const char* text, std::size_t length);

    // The section with exactly that name, or null. Valid while this CIni lives.
    CSection* GetSection(const std::string& name);
    const std::map<std::string, CSection>& GetSections() const { return m_sections; }

private:
    std::map<std::string, CSection> m_sections;
};
