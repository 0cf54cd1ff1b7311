#include "tools/reply-judge/Judge.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace replyjudge {
namespace {

constexpr std::size_t kMaxLines = 200;
constexpr std::size_t kMaxLine = 1024;

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

double number(const std::string& text, const std::string& line) {
    try {
        std::size_t used = 0;
        double v = std::stod(text, &used);
        if (used == text.size()) return v;
    } catch (const std::exception&) {
    }
    throw std::runtime_error("not a number: \"" + text + "\" in: " + line);
}

// Lines of a small text the script wrote, bounded in count and length.
std::vector<std::string> lines(std::istream& in) {
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
        if (out.size() == kMaxLines) throw std::runtime_error("more than 200 lines");
        if (line.size() > kMaxLine) throw std::runtime_error("a line past 1 KiB");
        out.push_back(line);
    }
    return out;
}

std::string fixed(double v, int places) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", places, v);
    return text;
}

std::string figure(const std::optional<double>& v, int places) { return v ? fixed(*v, places) : "-"; }

std::string join(const std::vector<std::string>& items, const char* between) {
    std::string out;
    for (const auto& i : items) out += (out.empty() ? "" : between) + i;
    return out;
}

// The plays of one size: the one among the others, and its twins measured alone.
class Sizes {
public:
    Sizes(const std::vector<Play>& plays) : plays_(plays) {}

    const Play* find(int size, char letter) const {
        for (const auto& p : plays_)
            if (p.size == size && p.alone == letter) return &p;
        return nullptr;
    }
    // The least CPU of the play and its twins that played as far: what the cost is, with what
    // else ran on the machine taken away.
    const Play* lower(int size) const {
        const Play* first = find(size, '-');
        const Play* least = first;
        if (!first) return nullptr;
        for (const auto& p : plays_)
            if (p.size == size && p.alone != '-' && p.end == first->end && p.cpu < least->cpu) least = &p;
        return least;
    }
    bool alone(int size, char letter = 'r') const { return find(size, letter) != nullptr; }

private:
    const std::vector<Play>& plays_;
};

double added(const Plain& plain, const Play& p) { return std::max(0.0, p.cpu - plain.cpu); }

// Crash, hang and memory: what fails whatever else the plays say.
void broken(const Plain& plain, const Play& p, bool memory, std::vector<std::string>& fails) {
    if (p.end.rfind("crash", 0) == 0 || p.end == "hang") fails.push_back(p.end);
    // A picture or a record per item or per mention breaks it; a copy or two of the replies not.
    if (memory && (p.kib - plain.kib) * 1024.0 > 40.0 * p.served + 16.0 * (1 << 20)) fails.push_back("memory");
}

// Why a play says nothing of the cost, "" when it does.
std::string unjudged(const Plain& plain, const Play& p) {
    if (p.end == "none") return "passage not reached";
    if (p.served == 0) return "not requested";
    if (!p.grew) return "nothing to inflate";
    // Its screens read differently from there on: what it cost up to there is no pass.
    if (p.end == "stopped" && plain.end == "ok") return "passage stopped";
    return "";
}

Step play(int size) { return Step{Step::PlayAmong, size, '-', {}}; }
Step alone(int size, char letter) { return Step{Step::PlayAlone, size, letter, {}}; }
Step judged(Verdict v) { return Step{Step::Judged, 0, '-', std::move(v)}; }

// Twins still to play, alone, for the sizes given (letters in turn), or none.
std::optional<Step> aloneMissing(const Sizes& at, std::initializer_list<int> sizes, const char* letters) {
    for (const char* l = letters; *l; ++l)
        for (int size : sizes)
            if (!at.alone(size, *l)) return alone(size, *l);
    return std::nullopt;
}

} // namespace

std::string Verdict::line(const Settings& s) const {
    std::string n = size >= 0 && size < int(s.sizes.size()) ? std::to_string(s.sizes[size] / 1024) : "-";
    return n + "|" + figure(addN, 2) + "|" + figure(add4, 2) + "|" + figure(ratio, 1) + "|" + figure(perByte, 1) +
           "|" + fixed(mib, 1) + "|" + (fails.empty() ? "-" : join(fails, ",")) + "|" + rule + "|" + reason;
}

Plays readPlays(std::istream& in, const std::string& tag) {
    Plays out;
    for (const auto& line : lines(in)) {
        auto w = words(line);
        if (w.empty()) continue;
        if (w[0] == "plain" && w.size() == 4) {
            out.plain = Plain{number(w[1], line), (long long)number(w[2], line), w[3]};
        } else if (w[0] == tag && w.size() == 12 && w[2].size() == 1) {
            Play p;
            p.size = int(number(w[1], line));
            p.alone = w[2][0];
            p.cpu = number(w[3], line);
            p.kib = (long long)number(w[4], line);
            p.end = w[5];
            p.served = (long long)number(w[6], line);
            p.made = (long long)number(w[7], line);
            p.grew = w[8] == "1";
            p.most = (long long)number(w[9], line);
            p.parseNs = (long long)number(w[10], line);
            p.parseBytes = (long long)number(w[11], line);
            out.plays.push_back(p);
        } else {
            throw std::runtime_error("not a play: " + line);
        }
    }
    return out;
}

Step next(const Plain& plain, const std::vector<Play>& plays, const Settings& s) {
    const Sizes at(plays);
    // The top: 4n at the cap, or a step smaller while the client refused its reply as too long.
    int top = int(s.sizes.size()) - 1;
    for (;;) {
        const Play* p = at.find(top, '-');
        if (!p) return play(top);
        if (top > 0 && p->end == "stopped" && p->most > s.clientLimit) {
            --top;
            continue;
        }
        break;
    }
    const double aloneFloor = std::min(s.floor, s.aloneFloor);
    auto floorAt = [&](std::initializer_list<int> sizes) {
        for (int size : sizes)
            if (!at.alone(size)) return s.floor;
        return aloneFloor;
    };

    // The top alone: what breaks, why it says nothing, its cost per byte, and whether it clears
    // the floor at all.
    Verdict v;
    v.size = top - 1;
    const Play& b = *at.lower(top);
    v.add4 = added(plain, b);
    v.mib = (b.kib - plain.kib) / 1024.0;
    broken(plain, b, true, v.fails);
    v.reason = unjudged(plain, b);
    // A passage that stopped read what it was served before it stopped, and the CPU it added up to
    // there is at most what the whole passage would add: a cost per byte past the bound fails it.
    // Within the bound, and for growth (n may stop elsewhere), the row is still not judged.
    const bool stopped = v.reason == "passage stopped";
    const double topFloor = floorAt({top});
    if (!s.whole && (v.reason.empty() || stopped) && *v.add4 >= topFloor && b.parseNs > 0 && b.parseBytes > 0 &&
        b.served > b.made) {
        const double perByte = *v.add4 / double(b.served - b.made);
        const double parse = b.parseNs / 1e9 / double(b.parseBytes);
        v.perByte = perByte / parse;
        if (*v.perByte > s.perByte) {
            if (!at.alone(top) && !s.replay) return alone(top, 'r');
            v.fails.push_back("per-byte");
        }
    }
    if (!v.fails.empty()) {
        v.rule = join(v.fails, ", ");
        return judged(v);
    }
    if (!v.reason.empty() || *v.add4 < topFloor || top == 0) {
        if (v.reason.empty()) v.reason = top == 0 ? "stopped at one size" : "below the floor at the cap";
        v.rule = v.reason;
        return judged(v);
    }

    // Growth, from the top pair down: the pair judged is the smallest n whose addition clears the
    // floor, as if n grew from the first size.
    std::optional<Verdict> best;
    for (int j = top - 1; j >= 0; --j) {
        if (!at.find(j, '-')) return play(j);
        const Play& pa = *at.lower(j);
        const Play& pb = *at.lower(j + 1);
        Verdict pv;
        pv.size = j;
        pv.perByte = v.perByte;
        pv.addN = added(plain, pa);
        pv.add4 = added(plain, pb);
        pv.mib = (pb.kib - plain.kib) / 1024.0;
        broken(plain, pa, false, pv.fails);
        broken(plain, pb, true, pv.fails);
        pv.reason = unjudged(plain, pa);
        if (pv.reason.empty()) pv.reason = unjudged(plain, pb);
        if (pv.reason.empty() && pa.end != pb.end) pv.reason = "stopped at one size";
        if (!pv.fails.empty()) {
            pv.rule = join(pv.fails, ", ");
            return judged(pv);
        }
        if (!pv.reason.empty()) {
            if (best) return judged(*best);
            pv.rule = pv.reason;
            return judged(pv);
        }
        const bool measuredAlone = at.alone(j) && at.alone(j + 1);
        const double fl = floorAt({j, j + 1});
        if (*pv.addN < fl) {
            // A smaller pair's n under the floor: the pair above is the one judged.
            if (best) return judged(*best);
            // The top pair's n under the floor: what n adds is read as the floor, and the growth
            // is at least the ratio that gives. Where even the alone floor could not make it past
            // the bound, no play would fail it; else the pair is measured alone, where the floor
            // is lower and n may clear it.
            if (*pv.add4 >= s.growth * aloneFloor && !s.replay) {
                const char* letters = !measuredAlone ? "r" : *pv.add4 / fl > s.aloneAgain ? "st" : "";
                if (auto more = aloneMissing(at, {j, j + 1}, letters)) return *more;
            }
            pv.ratio = *pv.add4 / fl;
            pv.rule = "growth from the floor";
            if (*pv.ratio >= s.growth) pv.fails.push_back("growth");
            return judged(pv);
        }
        pv.ratio = *pv.add4 / *pv.addN;
        // Among the plays a linear cost reads up to 6x and a square one as little as 4x: what is
        // past linear is measured again alone, and still past 4x, twice more.
        if (!s.replay && *pv.ratio > s.pastLinear && !measuredAlone)
            if (auto more = aloneMissing(at, {j, j + 1}, "r")) return *more;
        if (!s.replay && measuredAlone && *pv.ratio > s.aloneAgain)
            if (auto more = aloneMissing(at, {j, j + 1}, "st")) return *more;
        pv.rule = "growth";
        if (*pv.ratio >= s.growth) {
            pv.fails.push_back("growth");
            return judged(pv);
        }
        best = pv;
        // A pair measured alone and found ok is the one judged: a pair a step smaller, played
        // among the others, would judge the alone play at 4n by the busy machine's floor.
        if (s.atCap || measuredAlone) break;
    }
    return judged(*best);
}

Numbers numbers(const Plain& plain, const std::vector<Play>& extremes, const std::vector<Play>& copies,
                const Settings& s) {
    const int cap = int(s.sizes.size()) - 1;
    const Sizes e(extremes), c(copies);
    const Play* pe = e.lower(cap);
    const Play* pc = c.lower(cap);
    // Both played as far, and not stopped where the plain passage played on.
    if (!pe || !pc || pe->end != pc->end || !unjudged(plain, *pe).empty()) return {};
    const double ae = added(plain, *pe);
    const double ac = std::max(added(plain, *pc), s.floor);
    if (ae < 4 * s.floor || ae <= 2 * ac) return {};
    if (!s.replay && (!e.alone(cap) || !c.alone(cap))) return Numbers{true, std::nullopt};
    return Numbers{false, ae / ac};
}

std::vector<Known> readKnown(std::istream& in) {
    std::vector<Known> out;
    for (const auto& line : lines(in)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');) f.push_back(field);
        if (f.size() != 5 || f[0].empty() || f[1].empty() || f[2].empty() || f[4].empty())
            throw std::runtime_error("a known line is endpoint, way, depth, figures, why (tab-separated): " + line);
        Known k{f[0], f[1], f[2], {}, f[4]};
        std::istringstream allows(f[3]);
        for (std::string item; std::getline(allows, item, ',');) {
            auto w = words(item);
            static const std::vector<std::string> rules{"growth", "per-byte", "memory", "numbers"};
            if (w.size() != 2 || std::find(rules.begin(), rules.end(), w[0]) == rules.end())
                throw std::runtime_error("a known line allows \"growth X\", \"per-byte X\", \"memory MIB\" or "
                                         "\"numbers X\", comma-separated: " + line);
            k.allows.emplace_back(w[0], number(w[1], line));
        }
        if (k.allows.empty()) throw std::runtime_error("a known line names the figures it allows: " + line);
        out.push_back(std::move(k));
    }
    return out;
}

Row row(const std::string& verdictLine, const std::string& endpoint, const std::string& way,
        const std::string& depth, std::optional<double> numbersOver, const std::vector<Known>& known,
        const std::vector<std::string>& namedReasons) {
    std::vector<std::string> f;
    std::istringstream fields(verdictLine);
    for (std::string field; std::getline(fields, field, '|');) f.push_back(field);
    while (f.size() < 9) f.emplace_back();
    // "n|+n|+4n|ratio|xparse|MiB|fails|rule|reason"
    auto value = [](const std::string& text) -> std::optional<double> {
        try {
            return std::stod(text);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    std::vector<std::string> fails;
    if (f[6] != "-" && !f[6].empty()) {
        std::istringstream list(f[6]);
        for (std::string item; std::getline(list, item, ',');) fails.push_back(item);
    }
    std::string reason = f[8];
    if (numbersOver && fails.empty()) {
        fails.push_back("numbers");
        reason.clear();
    }
    if (fails.empty() && !reason.empty()) {
        const bool named = std::find(namedReasons.begin(), namedReasons.end(), reason) != namedReasons.end();
        return Row{"not judged: " + reason + (named ? "" : " (a reason the README does not name)"), !named, false};
    }
    if (fails.empty()) return Row{"ok: " + f[7], false, true};

    // Each finding with its figure; a known line allows it when it names the endpoint, the way
    // (or *) and the depth, and each rule failed with a figure at least the one measured.
    struct Finding {
        std::string rule, text;
        std::optional<double> measured;
    };
    std::vector<Finding> found;
    for (const auto& rule : fails) {
        if (rule == "growth") found.push_back({rule, "growth " + f[3] + "x", value(f[3])});
        else if (rule == "per-byte") found.push_back({rule, "per byte " + f[4] + "x a parse", value(f[4])});
        else if (rule == "memory") found.push_back({rule, "memory +" + f[5] + " MiB", value(f[5])});
        else if (rule == "numbers") found.push_back({rule, "numbers " + fixed(*numbersOver, 1) + "x copies", numbersOver});
        else found.push_back({rule, rule, std::nullopt}); // a crash or a hang: nothing allows it
    }
    std::string said;
    for (const auto& k : known) {
        if (k.endpoint != endpoint || (k.way != way && k.way != "*") || k.depth != depth) continue;
        bool all = true;
        std::vector<std::string> texts;
        for (const auto& x : found) {
            auto allowed = std::find_if(k.allows.begin(), k.allows.end(), [&](auto& a) { return a.first == x.rule; });
            const bool ok = x.measured && allowed != k.allows.end() && *x.measured <= allowed->second;
            all = all && ok;
            texts.push_back(x.text + (ok ? " within " + fixed(allowed->second, 1) : " (past the known line)"));
        }
        if (all) return Row{"known " + join(texts, ", ") + " (" + k.why + ")", false, true};
        said = join(texts, ", ");
    }
    if (said.empty()) {
        std::vector<std::string> texts;
        for (const auto& x : found) texts.push_back(x.text);
        said = join(texts, ", ");
    }
    return Row{"FAIL " + said, true, true};
}

} // namespace replyjudge
