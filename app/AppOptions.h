#pragma once
// The lanyu program's command line. Paths are taken as given; the program checks the files and
// folders they name before it starts the client.
#include <string>
#include <vector>

struct AppOptions {
    std::string home;      // --home DIR: the device's state (sandbox); defaultHome() when absent
    std::string config;    // --config FILE: hosts and deployment values (a JSON object)
    std::string host;      // --host HOST:PORT: the service roots' host, over the config
    std::string resources; // --resources DIR: the bundle
    std::string script;    // --script FILE: driver commands
    std::string caFile;    // --ca-file FILE: one more trusted certificate authority (PEM)
    std::string speech;    // --speech FILE: the speech service's sample dialog (replies, what is heard)
    std::string clock;     // --clock real|manual: empty for the input's own (manual for a script)
    std::string now;       // --now INSTANT: the calendar time at the start; empty for the wall's
    bool sample = false;   // --sample: the sample screen instead of the client
    bool skipIntro = false; // --skip-intro: start as if the introduction pages had been seen
    bool help = false;
    std::string error;     // what was wrong with the command line

    static AppOptions parse(const std::vector<std::string>& args);
    // $LANYU_HOME, else $XDG_STATE_HOME/lanyu/home, else ~/.local/state/lanyu/home: the same
    // device from one run to the next.
    static std::string defaultHome();
    static std::string usage();
};
