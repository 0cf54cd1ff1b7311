#pragma once
// Driver commands as text, one per line, for the lanyu program's scripts and terminal. The
// commands and their one-line help are one table (help()); a command whose arguments do not fit
// it is refused with its usage line, never read as something else. Arguments with spaces go in
// double quotes. Blank lines and lines starting with # are skipped. In the touches beyond a tap,
// points are in the view's own coordinates (a tap at a point without TEXT: the screen's) and a
// scroll view is the one holding TEXT, else the front-most one.
#include <optional>
#include <string>
#include <vector>

#include "platform/testing/Driver.h"

namespace ui::testing {

class CommandRunner {
public:
    struct Result {
        bool ok = true;
        bool quit = false;
        bool skipped = false;   // blank line or comment
        bool printed = false;   // message is the whole answer ("screen", "help"), not an error
        std::string message;    // what went wrong, or what the command printed
    };

    struct Command {
        const char* name;
        const char* usage;   // "tap TEXT"
        const char* summary; // one line
    };

    explicit CommandRunner(Driver& driver) : driver_(driver) {}
    Result run(const std::string& line);

    static const std::vector<Command>& commands();
    // Every command with its usage and summary, one per line.
    static std::string help();
    static std::vector<std::string> split(const std::string& line);

private:
    // The touches beyond a tap (pick, date, hold, drag, tapat, scroll, pull); nothing when the
    // command is none of them.
    std::optional<bool> runTouchCommand(const std::vector<std::string>& args, Result& r);
    Driver& driver_;
};

} // namespace ui::testing
