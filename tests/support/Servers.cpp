/*
 * Starts server programs for tests and returns once they can be used. startCatalogue() learns the
 * address from the child's first line of output, while startNginx() picks a port, fills in a
 * configuration template and tries to connect until it succeeds. On success both leave the base
 * URL, port and log path in the object; on failure they describe the problem in error. The
 * remaining functions fetch pages and wait for log entries.
 */
#include "Servers.h"

#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Reads the child's first line of standard output, waiting at most ten seconds.
std::string firstLine(int fd) {
    std::string line;
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < until) {
        pollfd p{fd, POLLIN, 0};
        // The short wait lets the loop check the overall deadline again.
        if (poll(&p, 1, 100) <= 0) continue;
        char c = 0;
        // Reading single bytes leaves everything after the newline in the pipe. End of file or an
        // error ends the line early, so the result may be partial or empty.
        if (read(fd, &c, 1) != 1 || c == '\n') break;
        line += c;
    }
    return line;
}

// A port nobody listens on right now (the kernel's pick for a socket that is then closed).
int freePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    int port = 0;
    // The zeroed sin_port asks the kernel for a free port. The result is 0 when either call fails.
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) == 0)
        port = ntohs(a.sin_port);
    close(fd);
    return port;
}

std::string replaceAll(std::string text, const std::string& key, const std::string& value) {
    // The search resumes at the start of the inserted value, so value must not contain key.
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at))
        text.replace(at, key.size(), value);
    return text;
}

std::string nginxProgram() {
    const std::string found = findProgram("nginx");
    return found.empty() ? "/usr/sbin/nginx" : found;
}

}  // namespace

bool loopbackAccepts(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(std::uint16_t(port));
    // True when anything listens on the port, not necessarily the server a test started.
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return ok;
}

bool TestServer::startCatalogue(const std::string& content, std::string& error,
                                const std::vector<std::string>& more) {
    int out[2];
    if (pipe(out) != 0) {
        error = "no pipe";
        return false;
    }
    UniqueFd readEnd(out[0]), writeEnd(out[1]);
    logPath_ = dir_.path() + "catalogue.log";
    UniqueFd log = openLog(logPath_);
    std::vector<std::string> argv = {TESSARION_CATALOGUE, "--port", "0", "--content", content};
    argv.insert(argv.end(), more.begin(), more.end());
    // The child's standard output goes to the pipe, where firstLine() reads it, and its standard
    // error to the log.
    if (!process_.start(argv, {}, {{writeEnd.get(), 1}, {log.get(), 2}})) {
        error = "tessarion-catalogue did not start";
        return false;
    }
    // With this copy open the pipe would not reach end of file when the child dies, and
    // firstLine() would wait its full ten seconds.
    writeEnd.reset();
    const std::string line = firstLine(readEnd.get());
    const std::string prefix = "listening on ";
    // rfind(prefix, 0) == 0 tests for a leading prefix. Lines without it and malformed URLs both
    // give -1.
    const int port = line.rfind(prefix, 0) == 0 ? loopbackPort(line.substr(prefix.size())) : -1;
    if (port <= 0) {
        error = "unexpected first line \"" + line + "\", log: " + fileText(logPath_);
        return false;
    }
    base_ = line.substr(prefix.size());
    port_ = port;
    return true;
}

bool TestServer::startNginx(const std::string& content, std::string& error) {
    return startNginx(content, error, NGINX_TEMPLATE, "");
}

bool TestServer::startNginx(const std::string& content, std::string& error,
                            const std::string& confTemplate, const std::string& site) {
    const std::string prefix = dir_.path();
    std::string root = content;
    if (root.empty() || root.back() != '/') root += '/';
    const passwd* user = getpwuid(geteuid());
    std::ifstream in(confTemplate);
    std::string conf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Keeps the final slash: "conf/nginx.conf" gives "conf/". Without a slash, npos + 1 wraps to 0
    // and the result is empty.
    const std::string confDir = confTemplate.substr(0, confTemplate.rfind('/') + 1);
    // These two are the same for each attempt; the port is filled into a fresh copy inside the
    // loop.
    conf = replaceAll(replaceAll(conf, "@CONFDIR@", confDir), "@SITE@", site);
    // Another program may take the free port before nginx binds it; a second try settles it.
    for (int attempt = 0; attempt < 3; ++attempt) {
        port_ = freePort();
        std::string text = replaceAll(conf, "@PREFIX@", prefix);
        text = replaceAll(replaceAll(text, "@ROOT@", root), "@PORT@", std::to_string(port_));
        text = replaceAll(text, "@USER@", user ? user->pw_name : "nobody");
        dir_.write("nginx.conf", text);
        // "daemon off;" keeps nginx in the foreground, so process_ follows the server itself and
        // not a launcher that exits at once.
        if (!process_.start({nginxProgram(), "-p", prefix, "-c", prefix + "nginx.conf", "-e",
                             prefix + "error.log", "-g", "daemon off;"},
                            {})) {
            error = "nginx did not start";
            return false;
        }
        // Waits up to about 5 seconds (100 times 50 ms), but stops as soon as nginx exits, as it
        // may when the port is taken.
        for (int i = 0; i < 100 && process_.running() && !loopbackAccepts(port_); ++i)
            std::this_thread::sleep_for(50ms);
        // Both checks matter: another program could accept on this port after nginx has gone, and
        // a running nginx may not listen yet.
        if (process_.running() && loopbackAccepts(port_)) {
            base_ = "http://127.0.0.1:" + std::to_string(port_) + "/";
            logPath_ = prefix + "access.log";
            return true;
        }
        process_.stop();
    }
    error = "nginx did not listen: " + fileText(prefix + "error.log");
    return false;
}

int loopbackPort(const std::string& url) {
    const std::string head = "http://127.0.0.1:";
    // Requires at least one character between the head and the final slash. With "8080/" after the
    // 17-character head, the URL has 22 characters and 22 - 17 - 1 = 4 digits are taken.
    if (url.rfind(head, 0) != 0 || url.size() < head.size() + 2 || url.back() != '/') return -1;
    const std::string digits = url.substr(head.size(), url.size() - head.size() - 1);
    // Five digits at most keep std::stoi() within the range of int.
    if (digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoi(digits);
}

Reply get(int port, const std::string& target) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5s);
    client.set_read_timeout(10s);
    // Targets go out exactly as written, hostile ones included.
    client.set_url_encode(false);
    Reply reply;
    // Error statuses such as 404 also count as a result; only a failed exchange, such as a
    // timeout, leaves reply at its defaults.
    if (auto result = client.Get(target)) {
        reply.status = result->status;
        reply.body = result->body;
    }
    return reply;
}

std::string TestServer::logOnce(const std::function<bool(const std::string&)>& holds) const {
    std::string text = log();
    // A server may write its log line after the client has the reply, so this retries for about 2
    // seconds (200 times 10 ms). The last text is returned even if holds never accepted it, so the
    // caller must still check.
    for (int tries = 0; tries < 200 && !holds(text); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        text = log();
    }
    return text;
}
