/*
 * Checks a package name with a chain of tests that ends at the first failure, so why gets a single
 * reason and stays untouched for a good name.
 */
#include "PackageName.h"

#include <algorithm>

namespace pack {

bool isSafePackageName(const std::string& name, std::string& why) {
    // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass for a control
    // character without the cast.
    const auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; };
    // Has to come before the tests that read name[0], front() and back().
    if (name.empty()) {
        why = "the name is empty";
    } else if (name == "." || name == "..") {
        why = "the name \"" + name + "\" is no folder name";
    } else if (name.find_first_of("/\\") != std::string::npos) {
        why = "the name may not hold a slash";
    } else if (name[0] == '@') {
        why = "the name may not begin with \"@\"";
    } else if (std::any_of(name.begin(), name.end(), control)) {
        why = "the name may not hold control characters";
    } else if (name.find_first_of(",{}") != std::string::npos) {
        why = "the name may not hold a comma or a brace";
    } else if (name.front() == ' ' || name.back() == ' ') {
        why = "the name may not begin or end with a space";
    } else if (name.size() > kMaxNameBytes) {
        why = "the name is longer than " + std::to_string(kMaxNameBytes) + " bytes";
    } else {
        return true;
    }
    return false;
}

}  // namespace pack
