#pragma once
// The lanyu program's command line.
#include <string>
#include <vector>

struct AppOptions {
    std::string home;      // --home DIR: the device sandbox
    std::string config;    // --config FILE: hosts and deployment values (JSON)
    std::string host;      // --host HOST:PORT: the service roots' host, over the config
    std::string resources; // --resources DIR: the bundle
    std::string script;    // --script FILE: driver commands
    bool sample = false;   // --sample: the sample screen instead of the client
    bool help = false;
    std::string error;     // what was wrong with the command line

    static AppOptions parse(const std::vector<std::string>& args);
    static std::string usage();
};
