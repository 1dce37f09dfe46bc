#pragma once

#include "Options.h"

namespace catalogue {

// Listens on 127.0.0.1 at the options' port (any free one for 0), prints
// "listening on http://127.0.0.1:PORT/" on stdout once it accepts connections, logs every
// request in one line on stderr, and answers until SIGINT or SIGTERM. Returns the exit
// status: 0 after a signal, 1 when the port cannot be bound.
//
// A few threads (up to four) each answer their own connections from an event loop, so a
// client that trickles its request holds nothing but its own connection: a request head must
// be whole within 10 s, an answer must make progress every 10 s, and a connection past its
// time is closed.
int serve(const Options& options);

}  // namespace catalogue
