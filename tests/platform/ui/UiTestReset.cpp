// Every test of the UI layer starts on a fresh application, a fresh sandbox and no alerts.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/foundation/Sandbox.h"
#include "platform/ui/Application.h"
#include "tests/support/TestHooks.h"

namespace {
// mkdtemp overwrites the XXXXXX in the buffer with the name it created, so tmpl is the real path
// on return. If it fails, a fixed name under the temporary directory is used.
std::filesystem::path freshHome() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "lanyu-ui-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return std::filesystem::temp_directory_path() / "lanyu-ui";
    return tmpl;
}

// Shared by both hooks; a function-local static is built on first use.
std::filesystem::path& home() {
    static std::filesystem::path h;
    return h;
}

const bool registered = [] {
    lanyu::testing::addHook(lanyu::testing::HookTime::BeforeTest, [] {
        home() = freshHome();
        foundation::Sandbox::setRoot(home());
        ui::Application::tearDown();
    });
    lanyu::testing::addHook(lanyu::testing::HookTime::AfterTest, [] {
        ui::Application::tearDown();
        // The error_code overload keeps a failed removal from throwing out of the hook.
        std::error_code ec;
        std::filesystem::remove_all(home(), ec);
    });
    return true;
}();
} // namespace
