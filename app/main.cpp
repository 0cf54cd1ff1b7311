// The lanyu program: starts the client the way the phone would, then reads driver commands
// from a script, a pipe or the terminal and prints what changed on the screen after each.
// Everything it is given is checked before the client starts: a wrong option, file or folder
// is one line on standard error and exit status 2.
#include <csignal>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <unistd.h>

#include "app/AppDelegateFactory.h"
#include "app/AppOptions.h"
#include "app/HostCheck.h"
#include "app/HostPageModel.h"
#include "platform/net/Settings.h"
#include "app/InputFile.h"
#include "app/ProgramLoop.h"
#include "app/ScanCommand.h"
#include "classes/common/DeploymentConfig.h"
#include "classes/common/monitor/MonitorCenter.h"
#include "classes/flights/search/AirlineCalendarViewController.h"
#include "classes/shell/home/HomeViewController.h"
#include "classes/shell/AppDelegate.h"
#include "platform/device/LocationSimulator.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/StartInstant.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/device/ImagePickerController.h"
#include "platform/sdk/Speech.h"
#include "platform/testing/Driver.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"

namespace {

constexpr double kSampleLatitude = 39.9087, kSampleLongitude = 116.3975;

// The photo the device's album and camera offer: a 480 x 360 colour gradient.
foundation::Image samplePicture() {
    constexpr int w = 480, h = 360;
    std::vector<std::uint8_t> rgba;
    rgba.reserve(w * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x * 255 / w), static_cast<std::uint8_t>(y * 255 / h),
                                     160, 255});
    return foundation::Image(w, h, std::move(rgba), "sample-photo");
}

int refuse(const std::string& what, const std::string& why) {
    std::cerr << "lanyu: " << what << ": " << why << "\n";
    return 2;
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
        std::cerr << "lanyu: " << options.error << " (lanyu --help lists the options)\n";
        return 2;
    }

    std::string why;
    const std::string home = options.home.empty() ? AppOptions::defaultHome() : options.home;
    if (!InputFile::prepareFolder(home, why)) return refuse("home folder " + home, why);
    if (!options.resources.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(options.resources, ec))
            return refuse("--resources " + options.resources,
                          std::filesystem::exists(options.resources, ec) ? "is not a folder" : "no such folder");
        foundation::Bundle::setResourcesRoot(std::filesystem::absolute(options.resources));
    }
    // The bundle's deployment values, then those of --config over them.
    const auto bundled = foundation::Bundle::main()->bundlePath() / "config" / "deployment.json";
    if (std::error_code ec; std::filesystem::exists(bundled, ec) && !InputFile::readObject(bundled.string(), why))
        return refuse(bundled.string(), why);
    if (!options.config.empty()) {
        auto config = InputFile::readObject(options.config, why);
        if (!config) return refuse("--config " + options.config, why);
        for (auto& [key, value] : config->items()) {
            if (auto problem = DeploymentConfig::cipherValueProblem(key, value); !problem.empty())
                return refuse("--config " + options.config, problem);
            DeploymentConfig::set(key, value);
        }
    }
    if (!options.host.empty()) DeploymentConfig::set(DeploymentConfig::kAllRootsHost, options.host);
    if (!options.caFile.empty()) net::Settings::setExtraCaFile(options.caFile);
    if (!options.speech.empty() && !sdk::Speech::loadDialogFile(options.speech))
        return refuse("--speech " + options.speech, "is no sample dialog (a JSON object with \"replies\")");
    std::istringstream script;
    if (!options.script.empty()) {
        auto text = InputFile::read(options.script, why);
        if (!text) return refuse("--script " + options.script, why);
        script.str(*text);
    }

    // A script plays on the program's own clock: nothing waits for time to pass on the wall.
    // Installed before anything schedules a timer on the real one.
    const bool terminal = options.script.empty() && isatty(STDIN_FILENO);
    const bool manual = options.clock == "manual" || (options.clock.empty() && !terminal);
    if (manual || !options.now.empty())
        foundation::startClockAt(options.now.empty() ? std::chrono::system_clock::now() : *foundation::parseInstant(options.now),
                                 manual);

    foundation::Sandbox::setRoot(std::filesystem::absolute(home));
    // The home screen shows the introduction pages until this is set (its stored spelling).
    if (options.skipIntro) foundation::UserDefaults::standard().setBool(true, "firstLauch");

    // The client's own delegate unless something else was asked for (--sample, a factory set).
    if (!options.sample)
        AppDelegateFactory::set([](const AppOptions&) -> std::shared_ptr<ui::ApplicationDelegate> {
            return std::make_shared<AppDelegate>();
        });
    // The device stands where its sample position is (Beijing), so locating ends with a city.
    device::LocationSimulator::setCoordinate(kSampleLatitude, kSampleLongitude);
    device::ImagePickerController::setDevicePicture(samplePicture(), ui::Rect(60, 30, 360, 300));
    // Web views show what the host serves.
    ui::PageModel::setShared(std::make_shared<HostPageModel>());
    scancommand::installSampleAddressBook();
    auto& app = ui::Application::shared();
    app.setDelegate(AppDelegateFactory::make(options));
    app.launch();
    ui::testing::Driver().settle();

    if (!options.host.empty()) std::cout << (HostCheck::ping(options.host) ? "host: ok" : "host: unreachable") << "\n";
    // Screens the client offers that none of its entries opens.
    const ProgramLoop::Openers openers = {
        {"AirlineCalendarViewController", [](ui::NavigationController& nav) {
             auto calendar = std::make_shared<AirlineCalendarViewController>();
             calendar->setIsWangFanMode(true);
             nav.push(calendar, true);
             calendar->refreshView();
         }},
        // The express form through the home screen's user-centre action 7 (behind the login gate).
        {"ExpressDeliveryViewController", [](ui::NavigationController& nav) {
             if (auto home = std::dynamic_pointer_cast<HomeViewController>(nav.viewControllers().front())) home->doActionFromUserCenterByNo(7);
         }},
        // The loyalty centre page through the home screen's user-centre action 101.
        {"PlumeraCenterViewController", [](ui::NavigationController& nav) {
             if (auto home = std::dynamic_pointer_cast<HomeViewController>(nav.viewControllers().front())) home->doActionFromUserCenterByNo(101);
         }}};
    int status = 0;
    if (!options.script.empty()) status = ProgramLoop::run(script, std::cout, ProgramLoop::Input::Script, openers);
    else if (terminal) status = ProgramLoop::run(std::cin, std::cout, ProgramLoop::Input::Terminal, openers);
    else status = ProgramLoop::run(std::cin, std::cout, ProgramLoop::Input::Script, openers);
    // Background work still running (a cache write, a parse) would otherwise meet the
    // process-wide state that exit tears down; its results may still need the main loop.
    foundation::RunLoop::main().runUntil([] { return foundation::Dispatch::globalPending() == 0; }, 5.0);
    app.requestTerminate();
    // The defaults are written off the main thread; what is pending lands before the exit.
    foundation::UserDefaults::standard().synchronize();
    // Screens go before the process-wide state they use at exit; a run that did not crash
    // leaves no crash record behind.
    ui::Application::tearDown();
    MonitorCenter::reset();
    return status;
}
