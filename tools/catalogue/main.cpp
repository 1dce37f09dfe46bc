// tessarion-catalogue [--port N] [--content DIR]
#include <cstdio>
#include <filesystem>

#include "HttpServer.h"
#include "Options.h"

// Parses the options, checks that the content folder exists and hands over to serve, whose result
// becomes the exit status. Bad options or a missing folder end with 2 before serve is called.
int main(int argc, char** argv) {
    catalogue::Options options;
    std::string error;
    if (!catalogue::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr,
                     "tessarion-catalogue: %s\nusage: tessarion-catalogue [--port N] "
                     "[--content DIR]\n",
                     error.c_str());
        return 2;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(options.content, ec)) {
        std::fprintf(stderr, "tessarion-catalogue: no content folder %s\n",
                     options.content.c_str());
        return 2;
    }
    return catalogue::serve(options);
}
