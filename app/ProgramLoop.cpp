/*
 * Drives the client from lines of text: run() reads a line, hands it to openScreen() when its
 * first word is open and otherwise to the command runner, then prints the result. One Driver
 * serves both routes, so they act on the same screen. The screen text kept in shown is the base
 * for the next difference. A result's skipped, quit, ok and printed flags, tested in that order,
 * decide what is printed and whether the loop goes on.
 */
#include "app/ProgramLoop.h"

#include <algorithm>
#include <iostream>
#include <string>

#include "platform/testing/CommandRunner.h"
#include "platform/testing/Driver.h"
#include "platform/testing/ScreenDiff.h"
#include "platform/testing/ScreenDump.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

namespace {

// One line of input without its end; of a line longer than the limit, the rest is read and
// dropped, and `tooLong` says so. False at the end of the input.
bool readLine(std::istream& in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    auto* buffer = in.rdbuf();
    // Tells a last line without a newline from the end of the input: "a\nb" gives "a", then "b",
    // then false. An empty line still returns true.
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

namespace {

using Runner = ui::testing::CommandRunner;

// The help line of `open`, in the column of the driver's summaries.
std::string openHelpLine() {
    const std::string help = Runner::help();
    const std::string first = help.substr(0, help.find('\n'));
    // The search starts past the two-space indent, so it finds the gap before the summary. With
    // summaries at column 20, the 11 characters of usage are padded to 20; the padding is two
    // blanks at the least.
    const auto gap = first.find("  ", 2);
    const auto column = gap == std::string::npos ? first.size() : first.find_first_not_of(' ', gap);
    std::string usage = "  open NAME";
    usage.resize(std::max(column, usage.size() + 2), ' ');
    return usage + "push a screen no entry of the client reaches (beyond what a person can do)\n";
}

Runner::Result openScreen(ui::testing::Driver& driver, const std::vector<std::string>& args,
                          const ProgramLoop::Openers& openers) {
    Runner::Result r;
    // Stays false until the screen is pushed, so each early return reports a failure.
    r.ok = false;
    if (args.size() != 2) {
        r.message = "usage: open NAME";
        return r;
    }
    auto it = openers.find(args[1]);
    if (it == openers.end()) {
        r.message = "no screen to open named " + args[1] + " (open offers:";
        for (const auto& [name, opener] : openers) r.message += " " + name;
        r.message += ")";
        return r;
    }
    auto top = driver.topViewController();
    auto nav = top ? top->navigationController() : nullptr;
    if (!nav) {
        r.message = "no navigation shown to open " + args[1] + " on";
        return r;
    }
    it->second(*nav);
    // run() dumps the screen right after this, so the push has to settle first.
    driver.settle();
    r.ok = true;
    return r;
}

} // namespace

std::string ProgramLoop::helpText() { return Runner::help() + openHelpLine(); }

int ProgramLoop::run(std::istream& in, std::ostream& out, Input input, const Openers& openers) {
    const bool script = input == Input::Script;
    ui::testing::Driver driver;
    ui::testing::CommandRunner runner(driver);
    std::string shown = driver.dump();
    out << shown << std::flush;
    std::string line;
    bool tooLong = false;
    // Skipped lines count too, so the number in an error is the line's place in the script.
    for (int number = 1;; ++number) {
        if (!script) out << "> " << std::flush;
        if (!readLine(in, line, tooLong)) break;
        const auto args = tooLong ? std::vector<std::string>() : Runner::split(line);
        Runner::Result r;
        if (tooLong) {
            r.ok = false;
            r.message = "the line is longer than " + std::to_string(kLongestLine / (1024 * 1024)) + " MiB";
            // Echoed cut short, at a character's start.
            std::size_t cut = 40;
            while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
            // If bytes 39 to 41 hold one character, cut steps back from 40 to 39 and 39 bytes are
            // kept. The line is filled to the limit here, so index 40 exists.
            line = line.substr(0, cut) + "...";
        } else if (!args.empty() && args.front() == "open") {
            r = openScreen(driver, args, openers);
        } else {
            r = runner.run(line);
        }
        if (r.printed && !args.empty() && args.front() == "help") r.message = helpText();
        if (r.skipped) continue;
        if (script) out << "> " << ui::testing::ScreenDump::escaped(line) << "\n";
        if (r.quit) break;
        r.message = r.printed ? r.message : ui::testing::ScreenDump::escaped(r.message);
        if (!r.ok) {
            if (!script) {
                out << "error: " << r.message << "\n" << std::flush;
                // shown is not updated, so whatever a failed command did change appears in the
                // next difference.
                continue;
            }
            out << "error: line " << number << ": " << r.message << "\n" << std::flush;
            return 1;
        }
        if (r.printed) {
            out << r.message << std::flush;
            // Of the printing commands, screen alone renews the base, since its text is the whole
            // screen.
            if (ui::testing::CommandRunner::split(line).front() == "screen") shown = r.message;
            continue;
        }
        std::string now = driver.dump();
        out << ui::testing::ScreenDiff::compact(shown, now) << std::flush;
        shown = std::move(now);
    }
    return 0;
}
