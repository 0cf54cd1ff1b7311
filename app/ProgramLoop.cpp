#include "app/ProgramLoop.h"

#include <iostream>

#include "platform/testing/CommandRunner.h"
#include "platform/testing/Driver.h"

int ProgramLoop::runScript(std::istream& in, std::ostream& out, bool echo, bool prompt) {
    ui::testing::Driver driver;
    ui::testing::CommandRunner runner(driver);
    int status = 0;
    std::string line;
    for (;;) {
        if (prompt) out << "> " << std::flush;
        if (!std::getline(in, line)) break;
        auto r = runner.run(line);
        if (r.skipped) continue;
        if (echo) out << "> " << line << "\n";
        if (r.quit) break;
        if (!r.ok) {
            out << "error: " << r.message << "\n";
            status = 1;
            continue;
        }
        out << (r.message.empty() ? driver.dump() : r.message) << std::flush;
    }
    return status;
}
