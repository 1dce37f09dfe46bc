#pragma once

#include <string>
#include <vector>

// Optional: a harness may define this to add typical valid inputs (plain payloads) to the
// replay driver's generated set; the driver also seals each one into containers and mutates
// them. Without a definition the driver uses random payloads only.
std::vector<std::string> TessarionFuzzSeeds();
