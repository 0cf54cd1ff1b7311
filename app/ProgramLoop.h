#pragma once
// Reads driver commands, one per line, and answers each: the screen at the start, then after
// every command what changed on it ("screen" prints it whole). A script (a file or a pipe)
// echoes each command and stops at the first that fails, naming its line; at a terminal a
// failure is reported and the next command is read. A line longer than kLongestLine is refused
// whole, as a failing command. Besides the driver's commands, `open NAME` pushes a screen that
// no screen opens, from the openers the program was given, so that it can still be seen and
// used: something a person cannot do, and `help` says so.
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>

namespace ui {
class NavigationController;
}

class ProgramLoop {
public:
    enum class Input { Script, Terminal };
    // Screens `open` offers by name; each pushes its screen on the navigation shown.
    using Openers = std::map<std::string, std::function<void(ui::NavigationController&)>>;
    // Room for a long text to type (a megabyte and more), not for a runaway input.
    static constexpr std::size_t kLongestLine = 2 * 1024 * 1024;
    // Returns the program's exit status: 0 unless a script command failed.
    static int run(std::istream& in, std::ostream& out, Input input, const Openers& openers = {});
    // The driver's commands and `open`, one per line.
    static std::string helpText();
};
