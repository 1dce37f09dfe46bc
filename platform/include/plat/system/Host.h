#pragma once

#include <functional>
#include <string>

namespace plat {

// The core's channel to the host: message boxes (which the host may read as commands, by
// title) and the debug log. Handlers belong to the current plat::Runtime and are called on
// the calling thread.
class Host {
public:
    using MessageHandler = std::function<void(const std::string& text, const std::string& title)>;
    using LogHandler = std::function<void(const std::string& tag, const std::string& line)>;

    // Installs the host's message handler; an empty one restores the default, which logs the
    // message under the tag "message".
    static void setMessageHandler(MessageHandler handler);
    // Hands text and title (null counts as empty) to the message handler; returns at once.
    static void messageBox(const char* text, const char* title);

    // Installs the log handler; an empty one restores the default, which writes
    // "tag: line" and a newline to stderr.
    static void setLogHandler(LogHandler handler);
    // Formats one debug line printf-style (trailing newlines dropped) and hands it with the
    // tag to the log handler.
    static void log(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
};

}  // namespace plat
