#pragma once

#include "Content.h"
#include "QueryRules.h"

#include <string>

namespace catalogue {

// What a request gets: 200 with the file to send, 400 for a bad query, 404 otherwise.
struct Answer {
    int status = 404;
    std::string file;
};

// The three requests of the game, all with the common query "app", "scale", "os":
//   /a_more.php          + "version"  ->  <scale>/more/more.zip
//   /jigsaw/jigsaw.php   + "version"  ->  <scale>/jigsaw/info.zip
//   /jigsaw/file.php     + "name"     ->  <scale>/jigsaw/packages/<name>.zip
Answer route(const Content& content, const std::string& path, const Query& query);

}  // namespace catalogue
