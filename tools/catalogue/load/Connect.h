#pragma once

#include <string>

#include "Targets.h"

namespace load {

// A non-blocking socket connecting to 127.0.0.1:port from the next address of 127.1.0.0/16
// (each call takes another, round the 65,024 there are); -1 when it cannot be opened.
int openConnection(int port);

// The request line and head that ask for target on a kept connection.
std::string requestFor(const Target& target);

}  // namespace load
