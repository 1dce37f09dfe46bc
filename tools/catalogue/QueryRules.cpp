/*
 * Checks query values before they are used: a key must occur exactly once, and its value must be
 * non-empty, within its rule's length and made only of that rule's characters.
 */
#include "QueryRules.h"

#include <algorithm>
#include <cctype>

namespace catalogue {

namespace {

bool lengthWithin(const std::string& s, std::size_t most) { return !s.empty() && s.size() <= most; }

bool all(const std::string& s, int (*test)(int)) {
    // The character tests are undefined for negative arguments, which a plain char above 0x7F can
    // become.
    return std::all_of(s.begin(), s.end(),
                       [test](char c) { return test(static_cast<unsigned char>(c)) != 0; });
}

int isNameChar(int c) { return std::isalnum(c) || c == '_' || c == '-'; }
int isPrintable(int c) { return c > ' ' && c < 0x7F; }

}  // namespace

bool valueFits(Rule rule, const std::string& value) {
    switch (rule) {
        case Rule::kText:
            return lengthWithin(value, 128) && all(value, isPrintable);
        case Rule::kNumber:
            // Nine digits reach 999999999 at most, which fits a 32-bit int.
            return lengthWithin(value, 9) && all(value, isdigit);
        case Rule::kScale:
            return lengthWithin(value, 3) && all(value, isdigit);
        case Rule::kName:
            // No "/" and no ".": a name can never climb out of the packages folder.
            return lengthWithin(value, 64) && all(value, isNameChar);
    }
    return false;
}

bool takeValue(const Query& query, const std::string& key, Rule rule, std::string& value) {
    // A repeated key is refused like a missing one, so no choice between two values arises.
    if (query.count(key) != 1) return false;
    // Written before the check, so value holds the rejected text when this returns false.
    value = query.find(key)->second;
    return valueFits(rule, value);
}

}  // namespace catalogue
