// tessarion-catalogue [--port N] [--content DIR] [--site DIR]
#include <cstdio>
#include <filesystem>

#include "HttpServer.h"
#include "Options.h"
#include "SiteFiles.h"

int main(int argc, char** argv) {
    catalogue::Options options;
    std::string error;
    std::vector<std::string> args(argv, argv + argc);
    const bool siteRead = catalogue::takeSiteOption(args, options.site, error);
    std::vector<const char*> rest;
    for (const std::string& a : args) rest.push_back(a.c_str());
    if (!siteRead ||
        !catalogue::parseOptions(static_cast<int>(rest.size()), rest.data(), options, error)) {
        std::fprintf(stderr,
                     "tessarion-catalogue: %s\nusage: tessarion-catalogue [--port N] "
                     "[--content DIR] [--site DIR]\n",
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
