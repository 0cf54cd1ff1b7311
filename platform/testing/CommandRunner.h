#pragma once
// Driver commands as text, one per line, for the lanyu program's scripts and terminal:
//   screen | tap TEXT | type FIELD TEXT | clear FIELD | return | select TEXT | select S R
//   alert TITLE-or-INDEX | back | swipe left|right|up|down TEXT | wait SECONDS | quit
// Touches beyond a tap (TEXT names the view as for tap; points are in the view's own
// coordinates; a scroll view is the one holding TEXT, else the front-most one):
//   pick TITLE | pick WHEEL ROW          turn the front-most picker to that row
//   date YYYY-MM-DD [HH:MM]              turn the front-most date picker to that local time
//   hold SECONDS TEXT                    long press on the clock
//   drag TEXT X,Y X,Y [X,Y ...]          a finger along the path
//   tapat X,Y TEXT                       a tap at that point of the view
//   scroll DX DY [TEXT]                  move the content (positive: on to later content)
//   pull top|bottom|left|right POINTS [TEXT]   pull past that edge and let go
// Arguments with spaces go in double quotes. Blank lines and lines starting with # are
// skipped.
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
        bool skipped = false; // blank line or comment
        std::string message;  // what went wrong, or what "screen" printed
    };

    explicit CommandRunner(Driver& driver) : driver_(driver) {}
    Result run(const std::string& line);
    static std::vector<std::string> split(const std::string& line);

private:
    // The touch commands above; nothing when the command is none of them.
    std::optional<bool> runTouchCommand(const std::vector<std::string>& args, Result& r);
    Driver& driver_;
};

} // namespace ui::testing
