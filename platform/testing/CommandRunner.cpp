#include "platform/testing/CommandRunner.h"

#include <cstdlib>

#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace ui::testing {

std::vector<std::string> CommandRunner::split(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false, any = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            if (c == '\\' && i + 1 < line.size()) cur += line[++i];
            else if (c == '"') quoted = false;
            else cur += c;
        } else if (c == '"') {
            quoted = true;
            any = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (any || !cur.empty()) out.push_back(cur);
            cur.clear();
            any = false;
        } else {
            cur += c;
            any = true;
        }
    }
    if (any || !cur.empty()) out.push_back(cur);
    return out;
}

namespace {
std::string joinFrom(const std::vector<std::string>& a, std::size_t i) {
    std::string out;
    for (; i < a.size(); ++i) out += (out.empty() ? "" : " ") + a[i];
    return out;
}
bool isNumber(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}
} // namespace

CommandRunner::Result CommandRunner::run(const std::string& line) {
    Result r;
    auto args = split(line);
    if (args.empty() || args[0].rfind("#", 0) == 0) {
        r.skipped = true;
        return r;
    }
    const std::string& cmd = args[0];
    auto need = [&](std::size_t n) {
        if (args.size() >= n) return true;
        r.ok = false;
        r.message = "usage: " + cmd + " needs " + std::to_string(n - 1) + " argument(s)";
        return false;
    };
    bool ok = true;
    if (cmd == "screen") {
        r.message = driver_.dump();
        return r;
    } else if (cmd == "quit" || cmd == "exit") {
        r.quit = true;
        return r;
    } else if (cmd == "tap") {
        if (!need(2)) return r;
        ok = driver_.tap(joinFrom(args, 1));
    } else if (cmd == "type") {
        if (!need(3)) return r;
        ok = driver_.type(args[1], joinFrom(args, 2));
    } else if (cmd == "clear") {
        if (!need(2)) return r;
        ok = driver_.clearText(joinFrom(args, 1));
    } else if (cmd == "return") {
        ok = driver_.pressReturn();
    } else if (cmd == "select") {
        if (!need(2)) return r;
        if (args.size() == 3 && isNumber(args[1]) && isNumber(args[2])) {
            ok = driver_.selectRow(driver_.first<TableView>(), std::atoi(args[1].c_str()), std::atoi(args[2].c_str()));
        } else {
            ok = driver_.selectRow(joinFrom(args, 1));
        }
    } else if (cmd == "alert") {
        if (!need(2)) return r;
        std::string what = joinFrom(args, 1);
        ok = isNumber(what) ? driver_.tapAlertButton(std::atoi(what.c_str())) : driver_.tapAlertButton(what);
    } else if (cmd == "back") {
        ok = driver_.back();
    } else if (cmd == "swipe") {
        if (!need(2)) return r;
        SwipeDirection dir = args[1] == "left" ? SwipeLeft : args[1] == "up" ? SwipeUp : args[1] == "down" ? SwipeDown : SwipeRight;
        auto target = args.size() > 2 ? driver_.find(joinFrom(args, 2)) : nullptr;
        if (!target && args.size() <= 2) {
            auto views = driver_.visibleViews();
            if (!views.empty()) target = views.back();
        }
        ok = driver_.swipe(target, dir);
    } else if (cmd == "link") {
        if (!need(2)) return r;
        ok = driver_.tapLink(joinFrom(args, 1));
    } else if (cmd == "wait") {
        double secs = args.size() > 1 ? std::atof(args[1].c_str()) : 1.0;
        driver_.advance(secs);
        driver_.settle();
    } else {
        r.ok = false;
        r.message = "unknown command: " + cmd;
        return r;
    }
    if (!ok) {
        r.ok = false;
        r.message = driver_.lastError();
    }
    return r;
}

} // namespace ui::testing
