#include "app/ProgramLoop.h"

#include <algorithm>
#include <iostream>
#include <string>

#include "platform/testing/CommandRunner.h"
#include "platform/testing/Driver.h"
#include "platform/testing/ScreenDiff.h"
#include "platform/testing/ScreenDump.h"

namespace {

// One line of input without its end; of a line longer than the limit, the rest is read and
// dropped, and `tooLong` says so. False at the end of the input.
bool readLine(std::istream& in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    auto* buffer = in.rdbuf();
    bool any = false;
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return any;
        }
        any = true;
        if (c == '\n') return true;
        if (line.size() < ProgramLoop::kLongestLine) line += static_cast<char>(c);
        else tooLong = true;
    }
}

} // namespace

int ProgramLoop::run(std::istream& in, std::ostream& out, Input input) {
    const bool script = input == Input::Script;
    ui::testing::Driver driver;
    ui::testing::CommandRunner runner(driver);
    std::string shown = driver.dump();
    out << shown << std::flush;
    std::string line;
    bool tooLong = false;
    for (int number = 1;; ++number) {
        if (!script) out << "> " << std::flush;
        if (!readLine(in, line, tooLong)) break;
        ui::testing::CommandRunner::Result r;
        if (tooLong) {
            r.ok = false;
            r.message = "the line is longer than " + std::to_string(kLongestLine / (1024 * 1024)) + " MiB";
            // Echoed cut short, at a character's start.
            std::size_t cut = 40;
            while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
            line = line.substr(0, cut) + "...";
        } else {
            r = runner.run(line);
        }
        if (r.skipped) continue;
        if (script) out << "> " << ui::testing::ScreenDump::escaped(line) << "\n";
        if (r.quit) break;
        r.message = r.printed ? r.message : ui::testing::ScreenDump::escaped(r.message);
        if (!r.ok) {
            if (!script) {
                out << "error: " << r.message << "\n" << std::flush;
                continue;
            }
            out << "error: line " << number << ": " << r.message << "\n" << std::flush;
            return 1;
        }
        if (r.printed) {
            out << r.message << std::flush;
            if (ui::testing::CommandRunner::split(line).front() == "screen") shown = r.message;
            continue;
        }
        std::string now = driver.dump();
        out << ui::testing::ScreenDiff::compact(shown, now) << std::flush;
        shown = std::move(now);
    }
    return 0;
}
