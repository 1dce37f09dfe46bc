#include "SiteFiles.h"

#include <httplib.h>

#include <filesystem>
#include <system_error>

namespace catalogue {

bool takeSiteOption(std::vector<std::string>& args, std::string& site, std::string& error) {
    for (std::size_t i = 1; i < args.size();) {
        if (args[i] != "--site") {
            ++i;
            continue;
        }
        if (i + 1 >= args.size()) {
            error = "--site needs a value";
            return false;
        }
        if (!site.empty()) {
            error = "--site is given twice";
            return false;
        }
        site = args[i + 1];
        std::error_code ec;
        if (!std::filesystem::is_directory(site, ec)) {
            error = "no site folder " + site;
            return false;
        }
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
    }
    return true;
}

bool mountSite(httplib::Server& server, const std::string& site) {
    // Browsers compile a module only when it comes as application/wasm.
    server.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
    server.set_file_extension_and_mimetype_mapping("js", "text/javascript");
    server.set_file_extension_and_mimetype_mapping("html", "text/html");
    server.set_file_extension_and_mimetype_mapping("data", "application/octet-stream");
    return server.set_mount_point("/", site);
}

}  // namespace catalogue
