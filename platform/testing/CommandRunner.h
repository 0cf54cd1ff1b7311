#pragma once
// Driver commands as text, one per line, for the lanyu program's scripts and terminal:
//   screen | tap TEXT | type FIELD TEXT | clear FIELD | return | select TEXT | select S R
//   alert TITLE-or-INDEX | back | swipe left|right|up|down TEXT | wait SECONDS | quit
// Arguments with spaces go in double quotes. Blank lines and lines starting with # are
// skipped.
#include <string>
#include <vector>

#include "platform/testing/Driver.h"

namespace ui::testing {

class CommandRunner {
public:
    struct Result {
        bool ok = true;
        bool quit = false;
        bool skipped = false; // blank line or comment
        std::string message;  // what went wrong, or what "screen" printed
    };

    explicit CommandRunner(Driver& driver) : driver_(driver) {}
    Result run(const std::string& line);
    static std::vector<std::string> split(const std::string& line);

private:
    Driver& driver_;
};

} // namespace ui::testing
