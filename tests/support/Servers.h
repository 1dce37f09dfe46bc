#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TempDir.h"

// A server of the test's own on a free loopback port, answering from a content folder; it
// is stopped when this goes away.
class TestServer {
public:
    // tessarion-catalogue --port 0 --content DIR and any further arguments, its request log
    // in log().
    [[nodiscard]] bool startCatalogue(const std::string& content, std::string& error,
                                      const std::vector<std::string>& more = {});
    // Debian's nginx with tools/catalogue/nginx.conf.in filled in, everything it writes kept
    // in a folder of this object's; its access log in log().
    [[nodiscard]] bool startNginx(const std::string& content, std::string& error);
    // The same with another template of that folder, site as the page's folder.
    [[nodiscard]] bool startNginx(const std::string& content, std::string& error,
                                  const std::string& confTemplate, const std::string& site);
    // The folder nginx writes its pid, logs and temporary files to.
    const std::string& folder() const { return dir_.path(); }

    // "http://127.0.0.1:PORT/"
    const std::string& base() const { return base_; }
    int port() const { return port_; }
    std::string log() const { return fileText(logPath_); }
    // The log once holds(log) is true, or as it is after two seconds: nginx writes a
    // request's line only after its answer went out.
    std::string logOnce(const std::function<bool(const std::string&)>& holds) const;
    ChildProcess& process() { return process_; }

private:
    TempDir dir_;
    ChildProcess process_;
    std::string base_;
    int port_ = 0;
    std::string logPath_;
};

// Whether something on 127.0.0.1 accepts a connection on port.
bool loopbackAccepts(int port);

// The port of a URL that is exactly "http://127.0.0.1:PORT/"; -1 for anything else.
int loopbackPort(const std::string& url);

// The status and body of GET target (path and query) from a server on 127.0.0.1; status -1
// when no answer came.
struct Reply {
    int status = -1;
    std::string body;
};
Reply get(int port, const std::string& target);
