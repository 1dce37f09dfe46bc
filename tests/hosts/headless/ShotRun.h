#pragma once

// One run of the tessarion-shot program on a storage folder, its script given as printf text
// ("\\n" between commands), downloads off. Header only.

#include <cstdio>
#include <string>

struct ShotRun {
    int status = -1;
    std::string output;  // standard output and error together
};

inline ShotRun RunShot(const std::string& storage, const std::string& script) {
    // Far longer than a run takes: only a game stuck somewhere, on a read say, gets there.
    const std::string command = "printf '" + script +
                                "' | timeout -s KILL 120 '" TESSARION_SHOT
                                "' --no-downloads --storage '" +
                                storage + "' - 2>&1";
    ShotRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    run.status = pclose(pipe);
    return run;
}
