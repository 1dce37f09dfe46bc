/*
 * Maps a request path and its query to an Answer. An unknown path is 404 before its query is
 * looked at; for a known one the query is checked in full before Content is asked for the file.
 */
#include "Routes.h"

namespace catalogue {

namespace {

bool commonQuery(const Query& query, std::string& scale) {
    // Checked but not used further; only scale goes back to the caller.
    std::string app, os;
    return takeValue(query, "app", Rule::kText, app) && takeValue(query, "os", Rule::kText, os) &&
           takeValue(query, "scale", Rule::kScale, scale);
}

Answer fileOrMissing(const Content& content, const std::string& scale,
                     const std::string& relative) {
    Answer a;
    a.file = content.find(scale, relative);
    a.status = a.file.empty() ? 404 : 200;
    return a;
}

const Answer kBad{400, {}};

}  // namespace

Answer route(const Content& content, const std::string& path, const Query& query) {
    const bool more = path == "/a_more.php", list = path == "/jigsaw/jigsaw.php";
    const bool package = path == "/jigsaw/file.php";
    if (!more && !list && !package) return Answer{};
    std::string scale, extra;
    if (!commonQuery(query, scale)) return kBad;
    if (package) {
        // The rule allows neither "/" nor ".", so the name cannot lead out of the packages folder.
        // It must be checked before the path is built.
        if (!takeValue(query, "name", Rule::kName, extra)) return kBad;
        return fileOrMissing(content, scale, "jigsaw/packages/" + extra + ".zip");
    }
    // The server always sends its newest list; the version only has to be a number.
    if (!takeValue(query, "version", Rule::kNumber, extra)) return kBad;
    return fileOrMissing(content, scale, more ? "more/more.zip" : "jigsaw/info.zip");
}

}  // namespace catalogue
