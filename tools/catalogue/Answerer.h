#pragma once

#include <sys/types.h>

#include <string>

#include "Content.h"
#include "RequestHead.h"
#include "SiteFiles.h"

namespace catalogue {

// An answer ready to go out: its head, then size bytes of file (none for HEAD or an error).
struct Reply {
    int status = 0;
    std::string head;
    int file = -1;  // owned by whoever holds the reply; -1 for none
    off_t size = 0;
    bool close = false;
};

// Decides what a request gets: a file of the page when the site has one, else what the
// catalogue's routes say. Files are opened without blocking and sent only when regular.
class Answerer {
public:
    Answerer(const Content& content, const SiteFiles& site) : m_content(content), m_site(site) {}

    Reply answer(const RequestHead& head) const;
    // A request whose head was refused; the connection closes after it.
    static Reply refusal(int status);

private:
    const Content& m_content;
    const SiteFiles& m_site;
};

}  // namespace catalogue
