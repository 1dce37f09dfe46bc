#pragma once

#include <map>
#include <string>

namespace catalogue {

using Query = std::multimap<std::string, std::string>;

// What a request's query must look like before any file is looked up. A key that is
// missing, given twice or whose value breaks its rule makes the request bad (400).
enum class Rule {
    kText,    // "app", "os": 1 to 128 printable characters
    kNumber,  // "version": 1 to 9 digits
    kScale,   // "scale": 1 to 3 digits
    kName,    // "name": 1 to 64 letters, digits, "_" or "-"
};

bool valueFits(Rule rule, const std::string& value);
// The single value of key when it fits the rule.
bool takeValue(const Query& query, const std::string& key, Rule rule, std::string& value);

}  // namespace catalogue
