#include "platform/testing/CommandRunner.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace ui::testing {

const std::vector<CommandRunner::Command>& CommandRunner::commands() {
    static const std::vector<Command> table = {
        {"screen", "screen", "print the whole screen"},
        {"tap", "tap TEXT", "tap what reads TEXT (text, label, identifier or placeholder)"},
        {"type", "type FIELD TEXT", "type TEXT into FIELD (its placeholder, label or the text beside it)"},
        {"clear", "clear FIELD", "empty a text field"},
        {"return", "return", "press the keyboard's return key"},
        {"select", "select TEXT | select SECTION ROW", "select a list row by its text or its numbers"},
        {"alert", "alert TITLE | alert INDEX", "press a button of the alert or sheet on top"},
        {"back", "back", "press the back button"},
        {"swipe", "swipe left|right|up|down [TEXT]", "swipe on what reads TEXT, or on the front-most view"},
        {"link", "link TEXT", "follow a web page's link by its text or address"},
        {"wait", "wait [SECONDS]", "let the clock run (1 second unless given, at most 3600)"},
        {"help", "help", "list the commands"},
        {"quit", "quit", "leave (so does exit, or the end of the input)"},
    };
    return table;
}

std::string CommandRunner::help() {
    std::size_t width = 0;
    for (const auto& c : commands()) width = std::max(width, std::string(c.usage).size());
    std::string out;
    for (const auto& c : commands()) {
        std::string usage = c.usage;
        out += "  " + usage + std::string(width - usage.size() + 2, ' ') + c.summary + "\n";
    }
    return out;
}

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

std::optional<int> wholeNumber(const std::string& s) {
    if (s.empty() || s.size() > 6) return std::nullopt;
    for (char c : s)
        if (c < '0' || c > '9') return std::nullopt;
    return std::atoi(s.c_str());
}

std::optional<double> seconds(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v) || v < 0 || v > 3600) return std::nullopt;
    return v;
}

std::optional<SwipeDirection> direction(const std::string& s) {
    if (s == "left") return SwipeLeft;
    if (s == "right") return SwipeRight;
    if (s == "up") return SwipeUp;
    if (s == "down") return SwipeDown;
    return std::nullopt;
}

const CommandRunner::Command* commandNamed(const std::string& name) {
    for (const auto& c : CommandRunner::commands())
        if (name == c.name) return &c;
    return nullptr;
}
} // namespace

CommandRunner::Result CommandRunner::run(const std::string& line) {
    Result r;
    auto args = split(line);
    if (args.empty() || args[0].rfind("#", 0) == 0) {
        r.skipped = true;
        return r;
    }
    std::string cmd = args[0] == "exit" ? "quit" : args[0];
    const Command* known = commandNamed(cmd);
    if (!known) {
        r.ok = false;
        r.message = "unknown command: " + args[0] + " (help lists the commands)";
        return r;
    }
    const std::size_t given = args.size() - 1;
    auto refuse = [&](const std::string& why) {
        r.ok = false;
        r.message = (why.empty() ? std::string() : why + "; ") + "usage: " + known->usage;
        return r;
    };
    // Argument counts: at least `min`, at most `max`.
    auto counts = [&](std::size_t min, std::size_t max) { return given >= min && given <= max; };
    constexpr std::size_t kAny = static_cast<std::size_t>(-1);

    bool ok = true;
    if (cmd == "screen" || cmd == "help" || cmd == "quit" || cmd == "return" || cmd == "back") {
        if (!counts(0, 0)) return refuse(cmd + " takes no arguments");
        if (cmd == "screen" || cmd == "help") {
            r.printed = true;
            r.message = cmd == "screen" ? driver_.dump() : help();
            return r;
        }
        if (cmd == "quit") {
            r.quit = true;
            return r;
        }
        ok = cmd == "return" ? driver_.pressReturn() : driver_.back();
    } else if (cmd == "tap" || cmd == "clear" || cmd == "link") {
        if (!counts(1, kAny)) return refuse("");
        std::string what = joinFrom(args, 1);
        ok = cmd == "tap" ? driver_.tap(what) : cmd == "clear" ? driver_.clearText(what) : driver_.tapLink(what);
    } else if (cmd == "type") {
        if (!counts(2, kAny)) return refuse("");
        ok = driver_.type(args[1], joinFrom(args, 2));
    } else if (cmd == "select") {
        if (!counts(1, kAny)) return refuse("");
        auto section = given == 2 ? wholeNumber(args[1]) : std::nullopt;
        auto row = given == 2 ? wholeNumber(args[2]) : std::nullopt;
        if (section && row) ok = driver_.selectRow(driver_.first<TableView>(), *section, *row);
        else ok = driver_.selectRow(joinFrom(args, 1));
    } else if (cmd == "alert") {
        if (!counts(1, kAny)) return refuse("");
        std::string what = joinFrom(args, 1);
        auto index = wholeNumber(what);
        ok = index ? driver_.tapAlertButton(*index) : driver_.tapAlertButton(what);
    } else if (cmd == "swipe") {
        if (!counts(1, kAny)) return refuse("");
        auto dir = direction(args[1]);
        if (!dir) return refuse("no direction \"" + args[1] + "\"");
        std::shared_ptr<View> target;
        if (given > 1) {
            target = driver_.find(joinFrom(args, 2));
            if (!target) {
                r.ok = false;
                r.message = "nothing visible reads \"" + joinFrom(args, 2) + "\"";
                return r;
            }
        } else {
            auto views = driver_.visibleViews();
            if (!views.empty()) target = views.back();
        }
        ok = driver_.swipe(target, *dir);
    } else if (cmd == "wait") {
        if (!counts(0, 1)) return refuse("");
        auto secs = given == 1 ? seconds(args[1]) : std::optional<double>(1.0);
        if (!secs) return refuse("\"" + args[1] + "\" is not a number of seconds from 0 to 3600");
        driver_.advance(*secs);
        driver_.settle();
    }
    if (!ok) {
        r.ok = false;
        r.message = driver_.lastError();
    }
    return r;
}

} // namespace ui::testing
