#pragma once

#include <string>
#include <vector>

// Requests that tessarion-catalogue and the nginx configuration must answer alike, with the
// file (below the content folder) that a 200 sends.
struct RequestCase {
    std::string target;
    int status;
    std::string file;
};

inline std::vector<RequestCase> sharedRequests() {
    const std::string q = "app=com.tessarion.jigsaw&os=android";
    const std::string pkg = "/jigsaw/file.php?" + q + "&scale=";
    const std::string longName(65, 'a');
    return {
        // What the game asks for.
        {"/a_more.php?" + q + "&scale=1&version=0", 200, "1/more/more.zip"},
        {"/a_more.php?" + q + "&scale=2&version=7", 200, "2/more/more.zip"},
        {"/jigsaw/jigsaw.php?" + q + "&scale=1&version=1", 200, "1/jigsaw/info.zip"},
        {"/jigsaw/jigsaw.php?" + q + "&scale=2&version=0", 200, "2/jigsaw/info.zip"},
        // Any int the game may hold as its catalogue version.
        {"/jigsaw/jigsaw.php?" + q + "&scale=2&version=-1", 200, "2/jigsaw/info.zip"},
        {"/a_more.php?" + q + "&scale=1&version=2147483647", 200, "1/more/more.zip"},
        {pkg + "1&name=Reef", 200, "1/jigsaw/packages/Reef.zip"},
        {"/jigsaw/file.php?name=Mosaic&scale=2&" + q, 200, "2/jigsaw/packages/Mosaic.zip"},
        // Well formed, but nothing to send.
        {pkg + "1&name=Unknown", 404, ""},
        {pkg + "3&name=Reef", 404, ""},
        {pkg + "0&name=Reef", 404, ""},
        {pkg + "01&name=Reef", 404, ""},
        {pkg + "1&name=" + std::string(64, 'a'), 404, ""},
        {"/jigsaw/files.php?" + q + "&scale=1&name=Reef", 404, ""},
        {"/", 404, ""},
        {"/1/jigsaw/info.zip", 404, ""},
        {"/1/jigsaw/packages/Reef.zip", 404, ""},
        // Missing keys.
        {"/a_more.php?os=android&scale=1&version=0", 400, ""},
        {"/a_more.php?app=a&scale=1&version=0", 400, ""},
        {"/a_more.php?" + q + "&version=0", 400, ""},
        {"/a_more.php?" + q + "&scale=1", 400, ""},
        {"/jigsaw/jigsaw.php?" + q + "&scale=1", 400, ""},
        {"/jigsaw/file.php?" + q + "&name=Reef", 400, ""},
        {pkg + "1", 400, ""},
        {pkg + "1&name=", 400, ""},
        // Names that try to leave the packages folder, or are absurd.
        {pkg + "1&name=../packages/Reef", 400, ""},
        {pkg + "1&name=..%2Fpackages%2FReef", 400, ""},
        {pkg + "1&name=..", 400, ""},
        {pkg + "1&name=%2e%2e", 400, ""},
        {pkg + "1&name=Reef.zip", 400, ""},
        {pkg + "1&name=%2Fetc%2Fpasswd", 400, ""},
        {pkg + "1&name=Re%20ef", 400, ""},
        {pkg + "1&name=" + longName, 400, ""},
        {pkg + "1&name=" + std::string(1000, 'b'), 400, ""},
        // Scales and versions that are not small whole numbers.
        {"/jigsaw/file.php?" + q + "&scale=x&name=Reef", 400, ""},
        {"/jigsaw/file.php?" + q + "&scale=-1&name=Reef", 400, ""},
        {"/jigsaw/file.php?" + q + "&scale=1.0&name=Reef", 400, ""},
        {"/jigsaw/file.php?" + q + "&scale=1234&name=Reef", 400, ""},
        {"/jigsaw/file.php?" + q + "&scale=..&name=Reef", 400, ""},
        {"/a_more.php?" + q + "&scale=1&version=abc", 400, ""},
        {"/a_more.php?" + q + "&scale=1&version=12345678901", 400, ""},
        {"/a_more.php?" + q + "&scale=1&version=--1", 400, ""},
        {"/a_more.php?app=" + std::string(129, 'p') + "&os=android&scale=1&version=0", 400, ""},
    };
}
