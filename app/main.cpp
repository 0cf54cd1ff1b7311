// The lanyu program: starts the client the way the phone would, then reads driver commands
// from a script or the terminal and prints the screen after each.
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <unistd.h>

#include "app/AppDelegateFactory.h"
#include "app/AppOptions.h"
#include "app/HostCheck.h"
#include "app/ProgramLoop.h"
#include "classes/common/DeploymentConfig.h"
#include "classes/shell/AppDelegate.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Sandbox.h"
#include "platform/testing/Driver.h"
#include "platform/ui/Application.h"

namespace {

bool loadConfig(const std::string& path) {
    std::ifstream in(path);
    if (!in) return false;
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object()) return false;
    for (auto& [key, value] : j.items()) DeploymentConfig::set(key, value);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    AppOptions options = AppOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) {
        std::cout << AppOptions::usage();
        return 0;
    }
    if (!options.error.empty()) {
        std::cerr << "lanyu: " << options.error << "\n" << AppOptions::usage();
        return 2;
    }
    if (!options.home.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.home, ec);
        foundation::Sandbox::setRoot(std::filesystem::absolute(options.home));
    }
    if (!options.resources.empty()) foundation::Bundle::setResourcesRoot(std::filesystem::absolute(options.resources));
    if (!options.config.empty() && !loadConfig(options.config)) {
        std::cerr << "lanyu: cannot read the configuration " << options.config << "\n";
        return 2;
    }
    if (!options.host.empty()) DeploymentConfig::set(DeploymentConfig::kAllRootsHost, options.host);

    std::ifstream script;
    if (!options.script.empty()) {
        script.open(options.script);
        if (!script) {
            std::cerr << "lanyu: cannot read the script " << options.script << "\n";
            return 2;
        }
    }

    // The client's own delegate unless something else was asked for (--sample, a factory set).
    if (!options.sample)
        AppDelegateFactory::set([](const AppOptions&) -> std::shared_ptr<ui::ApplicationDelegate> {
            return std::make_shared<AppDelegate>();
        });
    auto& app = ui::Application::shared();
    app.setDelegate(AppDelegateFactory::make(options));
    app.launch();
    ui::testing::Driver driver;
    driver.settle();

    if (!options.host.empty()) std::cout << (HostCheck::ping(options.host) ? "host: ok" : "host: unreachable") << "\n";
    std::cout << driver.dump() << std::flush;

    int status = 0;
    if (script.is_open()) status = ProgramLoop::runScript(script, std::cout, true, false);
    else if (isatty(STDIN_FILENO)) status = ProgramLoop::runScript(std::cin, std::cout, false, true);
    app.requestTerminate();
    // Screens go before the process-wide state they use at exit.
    ui::Application::resetForTests();
    return status;
}
