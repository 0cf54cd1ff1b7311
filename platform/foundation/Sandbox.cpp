#include "platform/foundation/Sandbox.h"

#include <cstdlib>
#include <mutex>
#include <vector>

namespace foundation {

namespace fs = std::filesystem;

namespace {
struct State {
    std::mutex mutex;
    fs::path root;
    std::vector<std::function<void()>> restartHooks;
};
// Never destroyed: background jobs (a late log write) may still ask for the folders while the
// process exits.
State& state() {
    static State* s = new State;
    return *s;
}

fs::path ensure(const fs::path& p) {
    std::error_code ec;
    fs::create_directories(p, ec); // a failure shows later, when the file cannot be written
    return p;
}
} // namespace

void Sandbox::setRoot(const fs::path& root) {
    std::lock_guard lock(state().mutex);
    state().root = root;
}

fs::path Sandbox::root() {
    fs::path r;
    {
        std::lock_guard lock(state().mutex);
        if (state().root.empty()) {
            std::error_code ec;
            fs::path base = fs::temp_directory_path(ec);
            state().root = (ec ? fs::path("/tmp") : base) / "lanyu-home";
        }
        r = state().root;
    }
    return ensure(r);
}

fs::path Sandbox::documents() { return ensure(root() / "Documents"); }
fs::path Sandbox::library() { return ensure(root() / "Library"); }
fs::path Sandbox::caches() { return ensure(root() / "Library" / "Caches"); }
fs::path Sandbox::preferences() { return ensure(root() / "Library" / "Preferences"); }
fs::path Sandbox::tmp() { return ensure(root() / "tmp"); }

void Sandbox::simulateReinstall() {
    // The application ends first, so what it still had to write lands before everything goes.
    simulateRestart();
    fs::path r = root();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(r, ec)) fs::remove_all(entry.path(), ec);
    simulateRestart();
}

void Sandbox::simulateRestart() {
    std::vector<std::function<void()>> hooks;
    {
        std::lock_guard lock(state().mutex);
        hooks = state().restartHooks;
    }
    for (auto& fn : hooks) fn();
}

void Sandbox::onRestart(std::function<void()> fn) {
    std::lock_guard lock(state().mutex);
    state().restartHooks.push_back(std::move(fn));
}

} // namespace foundation
