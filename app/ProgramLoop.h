#pragma once
// Runs driver commands from a script file or the terminal, printing the screen after each.
#include <iosfwd>
#include <string>

class ProgramLoop {
public:
    // Returns the program's exit status: 0 when every command went through.
    static int runScript(std::istream& in, std::ostream& out, bool echo, bool prompt);
};
