// The main() of every test executable: each test starts with an empty main run loop, the
// real clock and a fresh device (empty sandbox and keychain, default languages), whatever the
// test before it left behind.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "tests/support/TestHooks.h"

namespace {
// A temporary folder holding the test's sandbox root ("home") and its keychain file, so that
// a reinstall (which wipes "home") keeps the keychain as on a device.
class FreshDevice {
public:
    void create() {
        std::filesystem::path base = std::filesystem::temp_directory_path() / "lanyu-test-XXXXXX";
        std::string templ = base.string();
        if (!::mkdtemp(templ.data())) {
            ADD_FAILURE() << "cannot create a temporary sandbox";
            return;
        }
        dir_ = templ;
        foundation::Sandbox::setRoot(dir_ / "home");
        foundation::Keychain::setFilePath(dir_ / "keychain.json");
        foundation::Locale::reset();
        foundation::Bundle::setResourcesRoot({});
        foundation::Sandbox::simulateRestart();
    }
    void destroy() {
        foundation::Sandbox::simulateRestart();
        if (dir_.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        dir_.clear();
    }

private:
    std::filesystem::path dir_;
};

class CleanSlate : public testing::EmptyTestEventListener {
    static constexpr double kBackgroundWorkHang = 60;
    void OnTestStart(const testing::TestInfo&) override {
        foundation::RunLoop::main().reset();
        device_.create();
        lanyu::testing::runHooks(lanyu::testing::HookTime::BeforeTest);
    }
    void OnTestEnd(const testing::TestInfo&) override {
        // Background work a test started (an error-log write, say) finishes before the next
        // test resets the device under it, or before the process exits, however long a busy
        // machine makes it; the bound only turns a job that never ends into a failure.
        if (!foundation::Dispatch::waitForBackgroundWork(kBackgroundWorkHang))
            ADD_FAILURE() << "background work still runs " << kBackgroundWorkHang << " s after the test";
        lanyu::testing::runHooks(lanyu::testing::HookTime::AfterTest);
        foundation::RunLoop::main().reset();
        foundation::NotificationCenter::defaultCenter().reset();
        foundation::Clock::install(nullptr);
        device_.destroy();
    }
    FreshDevice device_;
};
} // namespace

namespace lanyu::testing {
using Hooks = std::vector<std::pair<HookTime, std::function<void()>>>;
Hooks& baseHooks() {
    static Hooks h;
    return h;
}
Hooks& hooks() {
    static Hooks h;
    return h;
}
void addBaseHook(HookTime when, std::function<void()> fn) { baseHooks().emplace_back(when, std::move(fn)); }
void addHook(HookTime when, std::function<void()> fn) { hooks().emplace_back(when, std::move(fn)); }
void runHooks(HookTime when) {
    for (auto* list : {&baseHooks(), &hooks()})
        for (auto& [t, fn] : *list)
            if (t == when) fn();
}
} // namespace lanyu::testing

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new CleanSlate);
    return RUN_ALL_TESTS();
}
