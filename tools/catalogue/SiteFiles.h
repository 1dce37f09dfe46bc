#pragma once

#include <string>
#include <vector>

namespace httplib {
class Server;
}

namespace catalogue {

// "--site DIR": the web page's files served at "/" beside the catalogue's requests, so the
// page and the catalogue it downloads from share one origin.

// Takes "--site DIR" out of args (args[0] is the program), leaving the other arguments in
// order; site stays empty when the option is absent. False with the reason in error when
// the value is missing, given twice or not a folder.
bool takeSiteOption(std::vector<std::string>& args, std::string& site, std::string& error);

// Serves the files below site at "/" ("/" itself is index.html), with the types a browser
// needs for the page; a path with no such file falls through to the catalogue's routes.
// False when site cannot be served.
bool mountSite(httplib::Server& server, const std::string& site);

}  // namespace catalogue
