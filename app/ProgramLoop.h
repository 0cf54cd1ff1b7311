#pragma once
// Reads driver commands, one per line, and answers each: the screen at the start, then after
// every command what changed on it ("screen" prints it whole). A script (a file or a pipe)
// echoes each command and stops at the first that fails, naming its line; at a terminal a
// failure is reported and the next command is read. A line longer than kLongestLine is refused
// whole, as a failing command.
#include <cstddef>
#include <iosfwd>

class ProgramLoop {
public:
    enum class Input { Script, Terminal };
    // Room for a long text to type (a megabyte and more), not for a runaway input.
    static constexpr std::size_t kLongestLine = 2 * 1024 * 1024;
    // Returns the program's exit status: 0 unless a script command failed.
    static int run(std::istream& in, std::ostream& out, Input input);
};
