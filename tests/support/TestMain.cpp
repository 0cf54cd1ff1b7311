// The main() of every test executable: each test starts with an empty main run loop and the
// real clock, whatever the test before it left behind.
#include <csignal>

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/TestHooks.h"

namespace {
class CleanSlate : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        foundation::RunLoop::main().reset();
        lanyu::testing::runHooks(lanyu::testing::HookTime::BeforeTest);
    }
    void OnTestEnd(const testing::TestInfo&) override {
        lanyu::testing::runHooks(lanyu::testing::HookTime::AfterTest);
        foundation::RunLoop::main().reset();
        foundation::NotificationCenter::defaultCenter().reset();
        foundation::Clock::install(nullptr);
    }
};
} // namespace

namespace lanyu::testing {
std::vector<std::pair<HookTime, std::function<void()>>>& hooks() {
    static std::vector<std::pair<HookTime, std::function<void()>>> h;
    return h;
}
void addHook(HookTime when, std::function<void()> fn) { hooks().emplace_back(when, std::move(fn)); }
void runHooks(HookTime when) {
    for (auto& [t, fn] : hooks())
        if (t == when) fn();
}
} // namespace lanyu::testing

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new CleanSlate);
    return RUN_ALL_TESTS();
}
