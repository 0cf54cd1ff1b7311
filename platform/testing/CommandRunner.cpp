#include "platform/testing/CommandRunner.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/ui/DatePicker.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScrollView.h"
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
bool isDecimal(const std::string& s) {
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0';
}

// "X,Y"
std::optional<Point> pointOf(const std::string& s) {
    auto comma = s.find(',');
    if (comma == std::string::npos) return std::nullopt;
    std::string x = s.substr(0, comma), y = s.substr(comma + 1);
    if (!isDecimal(x) || !isDecimal(y)) return std::nullopt;
    return Point{std::atof(x.c_str()), std::atof(y.c_str())};
}

// "YYYY-MM-DD" and "HH:MM", local time.
std::optional<foundation::WallTime> dateOf(const std::string& day, const std::string& time) {
    std::tm tm{};
    char rest = 0;
    if (std::sscanf(day.c_str(), "%d-%d-%d%c", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &rest) != 3) return std::nullopt;
    if (!time.empty() && std::sscanf(time.c_str(), "%d:%d%c", &tm.tm_hour, &tm.tm_min, &rest) != 2) return std::nullopt;
    if (tm.tm_mon < 1 || tm.tm_mon > 12 || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour < 0 || tm.tm_hour > 23 ||
        tm.tm_min < 0 || tm.tm_min > 59)
        return std::nullopt;
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    if (t == -1) return std::nullopt;
    return std::chrono::system_clock::from_time_t(t);
}
} // namespace

std::optional<bool> CommandRunner::runTouchCommand(const std::vector<std::string>& args, Result& r) {
    const std::string& cmd = args[0];
    auto usage = [&](const std::string& how) {
        r.ok = false;
        r.message = "usage: " + how;
        return false;
    };
    auto named = [&](const std::string& text) -> std::shared_ptr<View> {
        auto v = driver_.find(text);
        if (!v) {
            r.ok = false;
            r.message = "nothing visible reads \"" + text + "\"";
        }
        return v;
    };
    auto scrollView = [&](std::size_t from) -> std::shared_ptr<ScrollView> {
        if (args.size() <= from) return driver_.first<ScrollView>();
        for (auto v = driver_.find(joinFrom(args, from)); v; v = v->superview())
            if (auto s = std::dynamic_pointer_cast<ScrollView>(v)) return s;
        return nullptr;
    };
    if (cmd == "pick") {
        if (args.size() == 3 && isNumber(args[1]) && isNumber(args[2]))
            return driver_.pickRow(driver_.first<PickerView>(), std::atoi(args[1].c_str()), std::atoi(args[2].c_str()));
        if (args.size() < 2) return usage("pick TITLE | pick WHEEL ROW");
        return driver_.pickRow(joinFrom(args, 1));
    }
    if (cmd == "date") {
        auto when = args.size() >= 2 && args.size() <= 3 ? dateOf(args[1], args.size() == 3 ? args[2] : "") : std::nullopt;
        if (!when) return usage("date YYYY-MM-DD [HH:MM]");
        return driver_.pickDate(driver_.first<DatePicker>(), *when);
    }
    if (cmd == "hold") {
        if (args.size() < 3 || !isDecimal(args[1])) return usage("hold SECONDS TEXT");
        auto v = named(joinFrom(args, 2));
        return v ? driver_.longPress(v, std::atof(args[1].c_str())) : false;
    }
    if (cmd == "drag") {
        std::vector<Point> path;
        std::size_t i = args.size();
        while (i > 2 && pointOf(args[i - 1])) --i;
        for (std::size_t k = i; k < args.size(); ++k) path.push_back(*pointOf(args[k]));
        if (i < 2 || path.size() < 2) return usage("drag TEXT X,Y X,Y [X,Y ...]");
        std::string text;
        for (std::size_t k = 1; k < i; ++k) text += (text.empty() ? "" : " ") + args[k];
        auto v = named(text);
        return v ? driver_.drag(v, path) : false;
    }
    if (cmd == "tapat") {
        auto p = args.size() >= 3 ? pointOf(args[1]) : std::nullopt;
        if (!p) return usage("tapat X,Y TEXT");
        auto v = named(joinFrom(args, 2));
        return v ? driver_.tapAt(v, *p) : false;
    }
    if (cmd == "scroll") {
        if (args.size() < 3 || !isDecimal(args[1]) || !isDecimal(args[2])) return usage("scroll DX DY [TEXT]");
        auto s = scrollView(3);
        if (!s) return usage("scroll DX DY [TEXT] (no scroll view there)");
        return driver_.scroll(s, std::atof(args[1].c_str()), std::atof(args[2].c_str()));
    }
    if (cmd == "pull") {
        static const std::pair<const char*, Driver::Edge> kEdges[] = {
            {"top", Driver::Edge::Top}, {"bottom", Driver::Edge::Bottom}, {"left", Driver::Edge::Left}, {"right", Driver::Edge::Right}};
        std::optional<Driver::Edge> edge;
        for (auto& [name, e] : kEdges)
            if (args.size() > 1 && args[1] == name) edge = e;
        if (!edge || args.size() < 3 || !isDecimal(args[2])) return usage("pull top|bottom|left|right POINTS [TEXT]");
        auto s = scrollView(3);
        if (!s) return usage("pull top|bottom|left|right POINTS [TEXT] (no scroll view there)");
        return driver_.pull(s, *edge, std::atof(args[2].c_str()));
    }
    return std::nullopt;
}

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
    } else if (auto done = runTouchCommand(args, r)) {
        if (!r.ok) return r;
        ok = *done;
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
