/*
 * Turns the argument list into an AppOptions, answering bad input through its error text. parse()
 * walks the words once, stops at the first error, and checks the host after the walk; fields read
 * before an error keep their values, so a filled field does not mean the line was accepted.
 * parse() does not apply defaultHome(): home stays empty when --home is absent. usage() shows the
 * folder defaultHome() picks in the current environment.
 */
#include "app/AppOptions.h"

#include <cstdlib>
#include <filesystem>

#include "app/ProgramLoop.h"
#include "platform/foundation/StartInstant.h"

namespace {
bool validPort(const std::string& s) {
    // The length limit comes before atoi, so the largest number converted is 99999, which fits an
    // int. "65536" passes the digit test and fails the range; "00080" counts as 80.
    if (s.empty() || s.size() > 5) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    const int port = std::atoi(s.c_str());
    return port > 0 && port <= 65535;
}
} // namespace

AppOptions AppOptions::parse(const std::vector<std::string>& args) {
    AppOptions o;
    // A repeated option overwrites its earlier value, so the last one counts.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word as the value, whatever it starts with, and steps i over it so that
        // the loop resumes at the following option. When that word is missing or empty, error is
        // set and both i and the field stay as they are.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                o.error = a + " needs a value";
                return;
            }
            into = args[++i];
        };
        if (a == "--home") value(o.home);
        else if (a == "--config") value(o.config);
        else if (a == "--host") value(o.host);
        else if (a == "--resources") value(o.resources);
        else if (a == "--script") value(o.script);
        else if (a == "--ca-file") value(o.caFile);
        else if (a == "--speech") value(o.speech);
        else if (a == "--clock") {
            value(o.clock);
            // error is tested first so that a missing value keeps its own message instead of being
            // reported as a bad clock.
            if (o.error.empty() && o.clock != "real" && o.clock != "manual")
                o.error = "--clock wants real or manual, not \"" + o.clock + "\"";
        } else if (a == "--now") {
            value(o.now);
            if (o.error.empty())
                if (const auto why = foundation::instantRefusal(o.now); !why.empty()) o.error = "--now " + why;
        } else if (a == "--sample") o.sample = true;
        else if (a == "--skip-intro") o.skipIntro = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else o.error = "unknown option " + a;
        if (!o.error.empty()) break;
    }
    if (o.error.empty() && !o.host.empty()) {
        // The last colon splits host from port, so "[::1]:8080" gives the port "8080". ":8080" has
        // no host and "box:" has an empty port; both are refused.
        const auto colon = o.host.rfind(':');
        if (colon == std::string::npos || colon == 0 || !validPort(o.host.substr(colon + 1)))
            o.error = "--host wants HOST:PORT with a port from 1 to 65535, not \"" + o.host + "\"";
    }
    return o;
}

std::string AppOptions::defaultHome() {
    // A variable set to nothing counts as unset. LANYU_HOME is the folder itself, while the other
    // choices are parents: XDG_STATE_HOME=/s gives /s/lanyu/home.
    if (const char* home = std::getenv("LANYU_HOME"); home && *home) return home;
    std::filesystem::path state;
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg) state = xdg;
    else if (const char* user = std::getenv("HOME"); user && *user) state = std::filesystem::path(user) / ".local/state";
    else state = std::filesystem::temp_directory_path();
    return (state / "lanyu" / "home").string();
}

std::string AppOptions::usage() {
    return "usage: lanyu [--home DIR] [--config FILE] [--host HOST:PORT] [--resources DIR]\n"
           "             [--script FILE] [--ca-file FILE] [--speech FILE] [--clock real|manual]\n"
           "             [--now INSTANT] [--skip-intro] [--sample]\n"
           "  --home DIR        the device's state (settings, caches, login); kept between runs.\n"
           "                    Without it: $LANYU_HOME, else $XDG_STATE_HOME/lanyu/home, else\n"
           "                    ~/.local/state/lanyu/home (now " + defaultHome() + ").\n"
           "                    The keychain file lies beside it (DIR-keychain.json).\n"
           "  --config FILE     deployment values over the bundle's (a JSON object)\n"
           "  --host HOST:PORT  every service root on this host (the demo's fake host)\n"
           "  --resources DIR   the bundle (the strings tables, images and configuration)\n"
           "  --script FILE     read the commands from FILE; stop at the first that fails\n"
           "  --ca-file FILE    trust this certificate authority too (the fake host's payment pages)\n"
           "  --speech FILE     the speech service's sample dialog: {\"replies\": {sentence: reply},\n"
           "                    \"heard\": [what the next recordings hear, in order]}\n"
           "  --clock MODE      real: time passes as on the wall; manual: it moves only when a\n"
           "                    command moves it (animations end at once, wait N does not sleep,\n"
           "                    replies are awaited). Default: manual for a script or a pipe,\n"
           "                    real at a terminal\n"
           "  --now INSTANT     the calendar time at the start, YYYY-MM-DDTHH:MM[:SS] with Z or an\n"
           "                    offset (2026-12-31T23:50+08:00), in the years " + std::to_string(foundation::kFirstStartYear) +
           " to " + std::to_string(foundation::kLastStartYear) + ";\n"
           "                    time runs on from it\n"
           "  --skip-intro      start past the introduction pages\n"
           "  --sample          the sample screen instead of the client\n"
           "Commands come from --script, a pipe or the terminal, one per line; arguments with\n"
           "spaces go in double quotes, lines starting with # are skipped. After each command\n"
           "the program prints what changed on the screen.\n" +
           ProgramLoop::helpText();
}
