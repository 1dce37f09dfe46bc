/*
 * Turns a catalogue file into named sections of key=value records. The bytes read from a path go
 * to ParseFileData, which opens the container, and on to ParseText, which feeds trimmed lines one
 * at a time to an open CSection. That section takes its name from a header line, builds a CRecord
 * from each further non-empty line, and moves into the map at the closing brace. Values stay text
 * until ToInt converts them.
 */
#include "foundation/Ini.h"

#include <climits>
#include <cstring>
#include <utility>

#include "foundation/Container.h"
#include "foundation/ContainerKey.h"
#include "foundation/FileLimits.h"
#include "foundation/StringUtil.h"
#include "plat/system/FileRead.h"
#include "plat/system/FileUtils.h"
#include "plat/system/Host.h"

namespace {

bool EndsWith(const std::string& text, char c) { return !text.empty() && text.back() == c; }

// Like atoi, but saturating instead of undefined beyond the int range.
int ParseInt(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Stopping just past INT_MAX + 1 keeps a long run of digits from overflowing value. The
        // extra one lets -2147483648 come through exactly, while the same digits without the sign
        // saturate to 2147483647.
        if (value > static_cast<long long>(INT_MAX) + 1) break;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

CRecord::CRecord(const std::string& line) {
    std::vector<std::string> pieces;
    fund::Split(line, ",", pieces);
    for (const std::string& piece : pieces) {
        const std::size_t equals = piece.find('=');
        if (equals == std::string::npos) continue;
        // The first equals sign splits the piece, so a=b=c stores b=c under a. A key repeated in
        // the line keeps its last value.
        m_pairs[fund::Trim(piece.substr(0, equals))] = fund::Trim(piece.substr(equals + 1));
    }
}

std::string CRecord::ToString(const std::string& key) const {
    auto it = m_pairs.find(key);
    return it == m_pairs.end() ? std::string() : it->second;
}

int CRecord::ToInt(const std::string& key) const {
    auto it = m_pairs.find(key);
    return it == m_pairs.end() ? 0 : ParseInt(it->second);
}

CRecord* CSection::First() {
    m_cursor = 0;
    return m_records.empty() ? nullptr : &m_records[0];
}

// The cursor stops at the record count, so further calls keep returning null. On a new section it
// is 0, so calling Next without First skips the first record.
CRecord* CSection::Next() {
    if (static_cast<std::size_t>(m_cursor) < m_records.size()) ++m_cursor;
    if (static_cast<std::size_t>(m_cursor) >= m_records.size()) return nullptr;
    return &m_records[static_cast<std::size_t>(m_cursor)];
}

bool CSection::AddLine(const std::string& line) {
    if (line == "}") return false;
    if (line.empty()) return true;
    // The name doubles as the parse state: while it is empty, lines other than a header are
    // dropped; once it is set, every line that gets here is a record, even one ending in an
    // opening brace.
    if (!m_name.empty()) {
        m_records.emplace_back(line);
    } else if (EndsWith(line, '{')) {
        m_name = fund::Trim(line.substr(0, line.size() - 1));
    }
    return true;
}

CIni::CIni(const char* path) {
    if (path == nullptr) return;
    std::string name = std::string(path) + ".cpt";
    const bool absolute = name[0] == '/' || (name.size() > 1 && name[1] == ':');
    if (!absolute) {
        name = plat::FileUtils::fullPathForFilename(plat::FileUtils::removeSuffixFromFile(name));
    }
    std::vector<unsigned char> bytes;
    // A missing catalogue is normal until its first download; the reader logs a refused one.
    if (plat::readWholeFile(name, fund::kMaxCatalogueBytes, bytes, "ini") !=
        plat::FileReadResult::kRead) {
        return;
    }
    if (bytes.empty()) {
        plat::Host::log("ini", "%s is empty", name.c_str());
        return;
    }
    if (!ParseFileData(std::move(bytes))) {
        plat::Host::log("ini", "%s is not a valid container (damaged, truncated or another key)",
                        name.c_str());
    }
}

bool CIni::ParseFileData(std::vector<unsigned char> bytes) {
    // A successful open cuts bytes to the payload, so data and size must be read after this call.
    const bool sealed = Crypt::OpenContainer(bytes, Crypt::ContainerKey());
    // Bytes that fail the check are still read, up to their first zero byte.
    ParseText(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return sealed;
}

void CIni::ParseText(const char* text, std::size_t length) {
    m_sections.clear();
    if (text == nullptr || length == 0) return;
    const void* zero = std::memchr(text, 0, length);
    if (zero != nullptr) length = static_cast<std::size_t>(static_cast<const char*>(zero) - text);
    std::vector<std::string> lines;
    fund::Split(std::string(text, length), "\n", lines);
    CSection open;
    for (const std::string& line : lines) {
        if (!open.AddLine(line)) {
            std::string name = open.GetName();
            // A later section of the same name replaces the earlier one.
            m_sections[name] = std::move(open);
            // A moved-from section has no dependable contents, and AddLine needs an empty name to
            // recognise the next header. A section still open when the text ends is dropped.
            open = CSection();
        }
    }
}

CSection* CIni::GetSection(const std::string& name) {
    auto it = m_sections.find(name);
    return it == m_sections.end() ? nullptr : &it->second;
}
