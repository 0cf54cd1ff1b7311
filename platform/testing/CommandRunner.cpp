/*
 * Turns one line of text into one driver action and a Result telling how it went. run splits the
 * line into arguments, looks the first one up in the command table, checks the argument count and
 * calls the driver; gestures, pickers and scrolling are passed on to runTouchCommand. Bad input is
 * answered with the command's usage, while a failure inside the driver is answered with the
 * driver's last error. The table also feeds the help text and the usage messages.
 */
#include "platform/testing/CommandRunner.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/foundation/LocalTime.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace ui::testing {

// Names here decide what run accepts. A new row also needs a branch in run or runTouchCommand,
// because a known name that neither handles ends with ok still true.
const std::vector<CommandRunner::Command>& CommandRunner::commands() {
    static const std::vector<Command> table = {
        {"screen", "screen", "print the whole screen"},
        {"tap", "tap TEXT", "tap what reads TEXT (text, label, identifier or placeholder)"},
        {"type", "type FIELD TEXT", "type TEXT after what FIELD holds (its placeholder, label or the text beside it)"},
        {"clear", "clear FIELD", "empty a text field"},
        {"return", "return", "press the keyboard's return key"},
        {"select", "select TEXT | select SECTION ROW", "select a list row by its text or its numbers"},
        {"alert", "alert TITLE | alert INDEX", "press a button of the alert or sheet on top"},
        {"back", "back", "press the back button"},
        {"swipe", "swipe left|right|up|down [TEXT]", "swipe on what reads TEXT, or on the front-most view"},
        {"link", "link TEXT", "follow a web page's link by its text or address"},
        {"pick", "pick TITLE | pick WHEEL ROW", "turn the front-most picker to that row"},
        {"date", "date YYYY-MM-DD [HH:MM]", "turn the front-most date picker to that local time"},
        {"hold", "hold SECONDS TEXT", "press on what reads TEXT for that long (at most 3600)"},
        {"drag", "drag TEXT X,Y X,Y [X,Y ...]", "move a finger along the path, in the view's own points"},
        {"tapat", "tapat X,Y [TEXT]", "tap that point of the screen, or of the view that reads TEXT"},
        {"scroll", "scroll DX DY [TEXT]", "move a scroll view's content (positive: on to later content)"},
        {"pull", "pull EDGE POINTS [TEXT]", "pull a scroll view past its top, bottom, left or right edge"},
        {"wait", "wait [SECONDS]", "let the clock run (1 second unless given, at most 3600); on the program's own clock, on until replies are in"},
        {"help", "help", "list the commands"},
        {"quit", "quit", "leave (so does exit, or the end of the input)"},
    };
    return table;
}

std::string CommandRunner::help() {
    // The first pass finds the widest usage, the second pads to it plus two spaces. The widest now
    // is the 32 characters of "select", so "quit" gets 30 spaces and the summaries line up.
    std::size_t width = 0;
    for (const auto& c : commands()) width = std::max(width, std::string(c.usage).size());
    std::string out;
    for (const auto& c : commands()) {
        std::string usage = c.usage;
        out += "  " + usage + std::string(width - usage.size() + 2, ' ') + c.summary + "\n";
    }
    return out + "TEXT is what shows on the screen, runs of spaces read as one. The exact text wins over\n"
                 "a text that contains it; of several alike, the one that takes the touch, then the first\n"
                 "in reading order (top to bottom, left to right).\n";
}

// Splits at blanks outside double quotes. Quotes may start inside a word and do not end it: ab"c
// d" is the single argument abc d.
std::vector<std::string> CommandRunner::split(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false, any = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            // Inside quotes a backslash takes the next character as it is, so \" is a quote and \n
            // is just n. A backslash ending the line stands for itself, as does one outside
            // quotes.
            if (c == '\\' && i + 1 < line.size()) cur += line[++i];
            else if (c == '"') quoted = false;
            else cur += c;
        } else if (c == '"') {
            quoted = true;
            // Marks that an argument has begun even if it stays empty, so "" is kept as an empty
            // argument, for example as the text of "type".
            any = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            // The carriage return counts as a blank, so lines ending in CR LF leave no stray
            // character on the last argument.
            if (any || !cur.empty()) out.push_back(cur);
            cur.clear();
            any = false;
        } else {
            cur += c;
            any = true;
        }
    }
    // The last argument has no blank after it; an unclosed quote also ends here, with the text
    // read so far.
    if (any || !cur.empty()) out.push_back(cur);
    return out;
}

namespace {
// Puts single spaces between the arguments, so unquoted text may have several words: "tap Sign
// in" looks for "Sign in". A start past the end gives an empty text.
std::string joinFrom(const std::vector<std::string>& a, std::size_t i) {
    std::string out;
    for (; i < a.size(); ++i) out += (out.empty() ? "" : " ") + a[i];
    return out;
}

std::optional<int> wholeNumber(const std::string& s) {
    // Six digits at most keep atoi within int. "-1" and "1234567" are no numbers here, and callers
    // that also take text then read them as text.
    if (s.empty() || s.size() > 6) return std::nullopt;
    for (char c : s)
        if (c < '0' || c > '9') return std::nullopt;
    return std::atoi(s.c_str());
}

std::optional<double> seconds(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // Text left over after the number is refused, so "2s" fails while "1.5" and "1e3" pass. The
    // finite test is needed for "nan", which would slip through both range comparisons.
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

// The pointer leads into the static table, so it stays valid after the call.
const CommandRunner::Command* commandNamed(const std::string& name) {
    for (const auto& c : CommandRunner::commands())
        if (name == c.name) return &c;
    return nullptr;
}
// A finite number ("inf" and "nan" are none: a scroll or a press that long never ends).
bool isDecimal(const std::string& s) {
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // For an empty text strtod stops at the terminator too, which would look like a full match;
    // hence the separate empty test.
    return !s.empty() && end && *end == '\0' && std::isfinite(v);
}

// "X,Y"
std::optional<Point> pointOf(const std::string& s) {
    // Splits at the first comma, so "1,2,3" leaves "2,3" as the second part and is refused as no
    // number.
    auto comma = s.find(',');
    if (comma == std::string::npos) return std::nullopt;
    std::string x = s.substr(0, comma), y = s.substr(comma + 1);
    if (!isDecimal(x) || !isDecimal(y)) return std::nullopt;
    return Point{std::atof(x.c_str()), std::atof(y.c_str())};
}

// "YYYY-MM-DD" and "HH:MM", wall-clock parts (a day past the month's end rolls over).
std::optional<foundation::LocalTime> dateOf(const std::string& day, const std::string& time) {
    foundation::LocalTime at;
    char rest = 0;
    // The extra %c catches trailing characters: "2024-05-06" fills three fields, "2024-05-06x"
    // fills four and is refused. The time is checked the same way with two.
    if (std::sscanf(day.c_str(), "%d-%d-%d%c", &at.year, &at.month, &at.day, &rest) != 3) return std::nullopt;
    if (!time.empty() && std::sscanf(time.c_str(), "%d:%d%c", &at.hour, &at.minute, &rest) != 2) return std::nullopt;
    if (at.month < 1 || at.month > 12 || at.day < 1 || at.day > 31 || at.hour < 0 || at.hour > 23 || at.minute < 0 ||
        at.minute > 59)
        return std::nullopt;
    return at;
}
} // namespace

// Has three outcomes. No value means the command is not one of these. False with r.ok cleared
// means the message is already in r. False with r.ok still set means the driver refused, and run
// fetches the driver's error.
std::optional<bool> CommandRunner::runTouchCommand(const std::vector<std::string>& args, Result& r) {
    const std::string& cmd = args[0];
    // Returns false so that a branch can fill in r and leave in one statement.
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
    // Without text this takes the first scroll view. With text it starts at the view found and
    // climbs through its superviews, so naming a label inside a list moves the list. Null covers
    // both an unknown text and a view with no scroll view around it.
    auto scrollView = [&](std::size_t from) -> std::shared_ptr<ScrollView> {
        if (args.size() <= from) return driver_.first<ScrollView>();
        for (auto v = driver_.find(joinFrom(args, from)); v; v = v->superview())
            if (auto s = std::dynamic_pointer_cast<ScrollView>(v)) return s;
        return nullptr;
    };
    if (cmd == "pick") {
        // Two whole numbers are a wheel and a row, as in "pick 0 3". Anything else is a title, so
        // "pick May 5" looks for "May 5" and "pick 3" for a row titled "3".
        if (args.size() == 3 && wholeNumber(args[1]) && wholeNumber(args[2]))
            return driver_.pickRow(driver_.first<PickerView>(), std::atoi(args[1].c_str()), std::atoi(args[2].c_str()));
        if (args.size() < 2) return usage("pick TITLE | pick WHEEL ROW");
        return driver_.pickRow(joinFrom(args, 1));
    }
    if (cmd == "date") {
        // The count is checked first, so dateOf reads only arguments that exist.
        auto when = args.size() >= 2 && args.size() <= 3 ? dateOf(args[1], args.size() == 3 ? args[2] : "") : std::nullopt;
        if (!when) return usage("date YYYY-MM-DD [HH:MM]");
        // The time on the picker's own clock: its zone, else the device's.
        auto picker = driver_.first<DatePicker>();
        // With no picker on the screen the zone is empty and pickDate gets the null picker,
        // leaving the answer to the driver.
        auto at = foundation::wallTimeIn(*when, picker ? picker->timeZone() : std::string());
        if (!at) return usage("date YYYY-MM-DD [HH:MM]");
        return driver_.pickDate(picker, *at);
    }
    if (cmd == "hold") {
        if (args.size() < 3 || !seconds(args[1])) return usage("hold SECONDS TEXT");
        auto v = named(joinFrom(args, 2));
        return v ? driver_.longPress(v, std::atof(args[1].c_str())) : false;
    }
    if (cmd == "drag") {
        std::vector<Point> path;
        // Walks back over the trailing points; what stands before them is the text. "drag Map view
        // 10,10 50,80" stops at i = 3, giving the text "Map view" and two points. The loop never
        // takes args[1], so a text that looks like a point can still be named.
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
        auto p = args.size() >= 2 ? pointOf(args[1]) : std::nullopt;
        if (!p) return usage("tapat X,Y [TEXT]");
        // Without text the point is passed on as a screen point, otherwise as one in the named
        // view.
        if (args.size() == 2) return driver_.tapScreen(*p);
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
        // An unknown edge name leaves edge empty and ends here, before the amount is used.
        if (!edge || args.size() < 3 || !isDecimal(args[2])) return usage("pull top|bottom|left|right POINTS [TEXT]");
        auto s = scrollView(3);
        if (!s) return usage("pull top|bottom|left|right POINTS [TEXT] (no scroll view there)");
        return driver_.pull(s, *edge, std::atof(args[2].c_str()));
    }
    return std::nullopt;
}

// Each early return leaves with r complete; the other branches set ok, and the end of the method
// turns a false into the driver's error.
CommandRunner::Result CommandRunner::run(const std::string& line) {
    Result r;
    auto args = split(line);
    // Blank lines and lines whose first word starts with # are skipped, not failed, so a script
    // may hold comments.
    if (args.empty() || args[0].rfind("#", 0) == 0) {
        r.skipped = true;
        return r;
    }
    // "exit" has no row in the table, so it is renamed before the lookup.
    std::string cmd = args[0] == "exit" ? "quit" : args[0];
    const Command* known = commandNamed(cmd);
    if (!known) {
        r.ok = false;
        r.message = "unknown command: " + args[0] + " (help lists the commands)";
        return r;
    }
    const std::size_t given = args.size() - 1;
    // Reads the table row through known, so it may be used only after the null check above.
    auto refuse = [&](const std::string& why) {
        r.ok = false;
        r.message = (why.empty() ? std::string() : why + "; ") + "usage: " + known->usage;
        return r;
    };
    // Argument counts: at least `min`, at most `max`.
    auto counts = [&](std::size_t min, std::size_t max) { return given >= min && given <= max; };
    // The largest size_t, which stands for no upper limit.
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
        // The field is one argument, so a name with spaces needs quotes, while the text may run
        // on: type "User name" Ann Lee puts "Ann Lee" into "User name".
        ok = driver_.type(args[1], joinFrom(args, 2));
    } else if (cmd == "select") {
        if (!counts(1, kAny)) return refuse("");
        // Only two separate whole numbers count as section and row. "select 0 2" is row 2 of
        // section 0; "select Chapter 2", "select 3" and a quoted "0 2" are looked up as text.
        auto section = given == 2 ? wholeNumber(args[1]) : std::nullopt;
        auto row = given == 2 ? wholeNumber(args[2]) : std::nullopt;
        if (section && row) ok = driver_.selectRow(driver_.first<TableView>(), *section, *row);
        else ok = driver_.selectRow(joinFrom(args, 1));
    } else if (cmd == "alert") {
        if (!counts(1, kAny)) return refuse("");
        std::string what = joinFrom(args, 1);
        // The joined text is tested, so a button titled "1" cannot be named by its title: quoted
        // or not, it is read as an index.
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
            // The last of the visible views is the one swiped. If there are none, target stays
            // null and the driver gets it like that.
            if (!views.empty()) target = views.back();
        }
        ok = driver_.swipe(target, *dir);
    } else if (cmd == "wait") {
        if (!counts(0, 1)) return refuse("");
        // seconds gives no value for bad input, while a bare "wait" stands for one second; only a
        // given argument can therefore fail, and the message may quote args[1].
        auto secs = given == 1 ? seconds(args[1]) : std::optional<double>(1.0);
        if (!secs) return refuse("\"" + args[1] + "\" is not a number of seconds from 0 to 3600");
        // The clock moves first and settle comes last, so it runs after whatever the other two
        // calls brought in.
        driver_.advance(*secs);
        driver_.awaitOutsideWork();
        driver_.settle();
    } else if (auto done = runTouchCommand(args, r)) {
        // The message is already written; going on would replace it with the driver's last error.
        if (!r.ok) return r;
        ok = *done;
    }
    if (!ok) {
        r.ok = false;
        // Read before any other driver call, so the error belongs to the action that just failed.
        r.message = driver_.lastError();
    }
    return r;
}

} // namespace ui::testing
