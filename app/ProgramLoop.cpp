#include "app/ProgramLoop.h"

#include <iostream>
#include <string>

#include "platform/testing/CommandRunner.h"
#include "platform/testing/Driver.h"
#include "platform/testing/ScreenDiff.h"

int ProgramLoop::run(std::istream& in, std::ostream& out, Input input) {
    const bool script = input == Input::Script;
    ui::testing::Driver driver;
    ui::testing::CommandRunner runner(driver);
    std::string shown = driver.dump();
    out << shown << std::flush;
    std::string line;
    for (int number = 1;; ++number) {
        if (!script) out << "> " << std::flush;
        if (!std::getline(in, line)) break;
        auto r = runner.run(line);
        if (r.skipped) continue;
        if (script) out << "> " << line << "\n";
        if (r.quit) break;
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
