/*
 * Fills Options in layers: the build's defaults go in first, then each option overwrites its own
 * field, so the last repeat wins. The default port is cut out of the catalogue URL and passes the
 * same check as a typed one.
 */
#include "Options.h"

#include <cstdlib>
#include <cstring>

namespace catalogue {

namespace {

// A whole decimal number within 0 .. 65535.
bool parsePort(const std::string& text, int& port) {
    // Five digits at most keep atoi from overflowing; 70000 still passes here and fails the range
    // test below, after port has been overwritten.
    if (text.empty() || text.size() > 5 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    port = std::atoi(text.c_str());
    return port <= 65535;
}

}  // namespace

int defaultPort() {
    // "http://HOST:PORT/...": the digits after the host's colon; 80 without one.
    const std::string url = TESSARION_CATALOGUE_URL;
    const std::size_t host = url.find("://");
    const std::size_t start = host == std::string::npos ? 0 : host + 3;
    const std::size_t end = url.find('/', start);
    const std::string authority = url.substr(start, end == std::string::npos ? end : end - start);
    const std::size_t colon = authority.rfind(':');
    int port = 80;
    // A failed parse may have left an out-of-range number in port, so 80 is put back.
    if (colon != std::string::npos && !parsePort(authority.substr(colon + 1), port)) port = 80;
    return port;
}

std::string defaultContent() { return TESSARION_SERVER_DIR; }

bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error) {
    options.port = defaultPort();
    options.content = defaultContent();
    for (int i = 1; i < argc; ++i) {
        const bool port = std::strcmp(argv[i], "--port") == 0;
        const bool content = std::strcmp(argv[i], "--content") == 0;
        if (!port && !content) {
            error = std::string("unknown option ") + argv[i];
            return false;
        }
        if (i + 1 >= argc) {
            error = std::string(argv[i]) + " needs a value";
            return false;
        }
        const std::string value = argv[++i];
        if (port && !parsePort(value, options.port)) {
            error = "--port takes a number from 0 to 65535, not " + value;
            return false;
        }
        if (content) options.content = value;
    }
    // Tested after the loop, so an empty default is caught as well as an empty argument.
    if (options.content.empty()) {
        error = "--content needs a folder";
        return false;
    }
    return true;
}

}  // namespace catalogue
