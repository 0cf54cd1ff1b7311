/*
 * Checks the reply judge against made-up plays, so that nothing is run or timed. Small builders
 * make a play with a chosen added CPU or change a property of one; next() takes the whole list so
 * far and answers with another play to make or with a verdict, which say() turns into a short text
 * to compare. Further tests cover the comparison of extreme numbers with copies, the reading of
 * plays and known lines, and row(), which sets a verdict line against the known ones.
 */
#include "tools/reply-judge/Judge.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace replyjudge;

namespace {

constexpr long long MiB = 1 << 20;

// CI's form: n from 64 KiB to 4 MiB, the cap 16 MiB, a floor of 1 s among the plays.
Settings ci() {
    Settings s;
    // Each size is four times the one before, because next() reads neighbours as n and 4n. Plays
    // and verdicts carry the index: n=3 is 4 MiB.
    s.sizes = {64 << 10, 256 << 10, 1 * MiB, 4 * MiB, 16 * MiB};
    s.floor = 1;
    return s;
}

// The judge subtracts this CPU and memory from each play. A stopped play counts as "passage
// stopped" only because this one ended "ok".
const Plain plain{2.0, 100000, "ok"};

// A play that grew its replies to about its size, and played to the end.
Play at(int size, double cpu, char alone = '-') {
    const long long bytes = ci().sizes[size] * 2;
    Play p;
    p.size = size;
    p.alone = alone;
    p.cpu = plain.cpu + cpu;
    p.kib = plain.kib + 10 * 1024;
    p.end = "ok";
    p.served = bytes;
    p.made = 20000;
    p.grew = true;
    p.most = bytes / 2;
    // The host's bare parse: 1 s for every 16 MiB parsed.
    p.parseNs = 1'000'000'000;
    // Size 4 serves 32 MiB, about 2 s of parsing at this rate, so 400 s added reads as about 200
    // parses and 8 s as 4.0. The 20000 bytes in made are taken off first and hardly show.
    p.parseBytes = 16 * MiB;
    return p;
}
Play with(Play p, const std::string& end) {
    p.end = end;
    return p;
}

// What the judge says, in a word or two: the play it asks for, or the verdict and its rule.
std::string say(const Step& step) {
    if (step.kind == Step::PlayAmong) return "play " + std::to_string(step.size);
    if (step.kind == Step::PlayAlone) return "alone " + std::to_string(step.size) + " " + step.letter;
    const Verdict& v = step.verdict;
    // Fails come before the reason because a verdict can hold both: a stopped passage past the
    // per-byte bound keeps its reason and still fails.
    if (!v.fails.empty()) {
        std::string out = "FAIL";
        for (const auto& f : v.fails) out += " " + f;
        return out + " at n=" + std::to_string(v.size);
    }
    if (!v.reason.empty()) return "not judged: " + v.reason;
    return "ok: " + v.rule + " at n=" + std::to_string(v.size);
}

struct Case {
    const char* name;
    std::vector<Play> plays;
    std::string says;
    // The member hides the constant of the same name, hence the "::". A row that changes only the
    // settings has to repeat plain, which comes first.
    Plain plain = ::plain;
    Settings settings = ci();
};

// Skips the per-byte rule, so 400 s at the cap moves on to size 3 instead of calling for a play
// alone.
Settings whole() {
    Settings s = ci();
    s.whole = true;
    return s;
}
// Ends the growth check after the top pair: with 8 s and 2.5 s the verdict falls at n=3, where
// CI's form asks for size 2.
Settings atCap() {
    Settings s = ci();
    s.atCap = true;
    return s;
}
// Judges from the plays at hand: no play alone is asked for, so a figure over its bound among the
// plays fails at once.
Settings replay() {
    Settings s = ci();
    s.replay = true;
    return s;
}
Play served(Play p, long long bytes, bool grew) {
    p.served = bytes;
    p.grew = grew;
    return p;
}
// The bound is 40 times the bytes served plus 16 MiB. At the cap that is 40 x 32 + 16 = 1296 MiB,
// so 2000 MiB more fails and 1000 MiB more does not.
Play memory(Play p, long long kib) {
    p.kib = plain.kib + kib;
    return p;
}
// Both fields are needed: next() lowers the top only for a stopped play whose most is past the
// client's limit. With size 4 refused, size 3 is the top and the first n is 2.
Play refused(Play p) {
    p.end = "stopped";
    p.most = 40 * MiB;
    return p;
}

// Each row holds the whole list of plays so far, as next() keeps nothing between calls. Twins
// count by their least CPU: in the first square row n comes down to 1.4 s and 4n to 10 s, a growth
// of 7.1. Where n is under the floor, the floor replaces it: 1.4 s over 1 s reads as 1.4.
TEST(ReplyJudge, EachRuleGivesItsVerdictOrAsksForThePlayItNeeds) {
    const std::vector<Case> cases = {
        // From the top: 4n at the cap first; one play for an endpoint too cheap to tell.
        {"nothing played yet", {}, "play 4"},
        {"the cap under the floor", {at(4, 0.9)}, "not judged: below the floor at the cap"},
        {"the cap past the floor: n is played", {at(4, 1.5)}, "play 3"},
        // Crash, hang and memory fail whatever the figures.
        {"a crash at the cap", {with(at(4, 0.1), "crash:11")}, "FAIL crash:11 at n=3"},
        {"a hang at the cap", {with(at(4, 0.1), "hang")}, "FAIL hang at n=3"},
        {"a crash at n", {at(4, 4), with(at(3, 0.1), "crash:6")}, "FAIL crash:6 at n=3"},
        {"memory past 40 times the bytes served", {memory(at(4, 0.1), 2000 * 1024)}, "FAIL memory at n=3"},
        {"memory within", {memory(at(4, 0.1), 1000 * 1024)}, "not judged: below the floor at the cap"},
        // A passage that stops is not a pass.
        {"the cap's passage stopped, the plain one played to its end", {with(at(4, 3), "stopped")},
         "not judged: passage stopped"},
        {"n's passage stopped", {at(4, 4), with(at(3, 1.1), "stopped")}, "not judged: passage stopped"},
        // ... but what it read before it stopped is judged per byte: over, it fails.
        {"the cap's passage stopped past the cost per byte: measured alone", {with(at(4, 400), "stopped")},
         "alone 4 r"},
        {"... and past it alone too",
         {with(at(4, 400), "stopped"), with(at(4, 390, 'r'), "stopped")},
         "FAIL per-byte at n=3"},
        {"... within it alone", {with(at(4, 400), "stopped"), with(at(4, 5, 'r'), "stopped")},
         "not judged: passage stopped"},
        {"both stopped where the plain passage stops too",
         {with(at(4, 4), "stopped"), with(at(3, 1.3), "stopped"), with(at(2, 0.2), "stopped")},
         "ok: growth at n=3",
         Plain{2.0, 100000, "stopped"}},
        {"one size stopped where the plain passage stops too",
         {with(at(4, 4), "stopped"), at(3, 1.1)},
         "not judged: stopped at one size",
         Plain{2.0, 100000, "stopped"}},
        {"the cap's reply refused as too long: a step smaller is the top", {refused(at(4, 0.1))}, "play 3"},
        {"... and judged from there", {refused(at(4, 0.1)), at(3, 1.4), at(2, 0.4)}, "ok: growth from the floor at n=2"},
        {"not requested", {served(at(4, 0), 0, false)}, "not judged: not requested"},
        {"nothing to inflate", {served(at(4, 0), 5000, false)}, "not judged: nothing to inflate"},
        {"the passage not reached", {with(at(4, 0), "none")}, "not judged: passage not reached"},
        // The cost per byte at the cap: 15 bare parses; found over, measured again alone.
        {"per byte over among the plays", {at(4, 400)}, "alone 4 r"},
        {"per byte over alone too", {at(4, 400), at(4, 390, 'r')}, "FAIL per-byte at n=3"},
        {"per byte within alone", {at(4, 400), at(4, 5, 'r')}, "play 3"},
        {"per byte not judged on a passage's replies together", {at(4, 400)}, "play 3", plain, whole()},
        {"per byte over, replayed: no play asked", {at(4, 400)}, "FAIL per-byte at n=3", plain, replay()},
        // Growth: the smallest n that clears the floor.
        {"linear at the top pair: a step smaller", {at(4, 8), at(3, 2.5)}, "play 2"},
        {"the smaller n under the floor: the pair above judged", {at(4, 8), at(3, 2.5), at(2, 0.5)},
         "ok: growth at n=3"},
        {"linear down to the first size", {at(4, 20), at(3, 6.25), at(2, 1.95), at(1, 1.5), at(0, 1.1)},
         "ok: growth at n=0"},
        {"at the cap only", {at(4, 8), at(3, 2.5)}, "ok: growth at n=3", plain, atCap()},
        {"past linear among the plays: measured alone", {at(4, 12), at(3, 2)}, "alone 3 r"},
        {"past linear alone: twice more", {at(4, 12), at(3, 2), at(3, 1.5, 'r'), at(4, 11, 'r')}, "alone 3 s"},
        {"square, the least of each play",
         {at(4, 12), at(3, 2), at(3, 1.5, 'r'), at(4, 11, 'r'), at(3, 1.4, 's'), at(4, 12, 's'), at(3, 1.6, 't'),
          at(4, 10, 't')},
         "FAIL growth at n=3"},
        {"linear alone: judged there, no step down", {at(4, 12), at(3, 3), at(3, 2.8, 'r'), at(4, 10, 'r')},
         "ok: growth at n=3"},
        {"a twin that stopped is not the lower", {at(4, 12), at(3, 2), with(at(3, 0.1, 'r'), "stopped"), at(4, 10, 'r')},
         "alone 3 s"},
        // Growth wherever the top clears the floor: n under the floor is not a pass by itself.
        {"n under the floor, the top too small for any n to fail it", {at(4, 1.4), at(3, 0.3)},
         "ok: growth from the floor at n=3"},
        {"n under the floor, the top past it: measured alone", {at(4, 3), at(3, 0.3)}, "alone 3 r"},
        {"alone, n clears the lower floor: linear", {at(4, 3), at(3, 0.7), at(3, 0.6, 'r'), at(4, 2.4, 'r')},
         "ok: growth at n=3"},
        {"alone, n still under: twice more",
         {at(4, 3), at(3, 0.3), at(3, 0.1, 'r'), at(4, 2.5, 'r')},
         "alone 3 s"},
        {"a square cost the floor hid",
         {at(4, 3), at(3, 0.3), at(3, 0.1, 'r'), at(4, 2.5, 'r'), at(3, 0.12, 's'), at(4, 2.6, 's'),
          at(3, 0.15, 't'), at(4, 2.2, 't')},
         "FAIL growth at n=3"},
        {"a linear one under the floor alone", {at(4, 2), at(3, 0.3), at(3, 0.2, 'r'), at(4, 0.95, 'r')},
         "ok: growth from the floor at n=3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(say(next(c.plain, c.plays, c.settings)), c.says) << c.name;
    }
}

TEST(ReplyJudge, AVerdictLineCarriesTheFiguresAndTheRule) {
    const Step s = next(plain, {at(4, 8), at(3, 2.5), at(2, 0.5)}, ci());
    // Size 2 adds 0.5 s, under the 1 s floor, so the pair above is judged: 8 / 2.5 = 3.2 growth
    // and 8 / 2 = 4.0 parses.
    EXPECT_EQ(s.verdict.line(ci()), "4096|2.50|8.00|3.2|4.0|10.0|-|growth|");
    const Step f = next(plain, {with(at(4, 3), "stopped")}, ci());
    // The top stopped, so growth was not reached and n's CPU and the ratio print as "-". The parse
    // figure, 3 / 2 = 1.5, is still worked out.
    EXPECT_EQ(f.verdict.line(ci()), "4096|-|3.00|-|1.5|10.0|-|passage stopped|passage stopped");
}

TEST(ReplyJudge, ExtremeNumbersCostingMoreThanCopiesAreMeasuredAloneThenFail) {
    const Settings s = ci();
    EXPECT_FALSE(numbers(plain, {at(4, 6)}, {at(4, 4)}, s).over) << "within twice";
    // The copies' 0 s is raised to the 1 s floor, so 3.5 s is past twice that; the minimum of four
    // floors, 4 s, is what holds it back.
    EXPECT_FALSE(numbers(plain, {at(4, 3.5)}, {at(4, 0)}, s).over) << "under four floors";
    EXPECT_TRUE(numbers(plain, {at(4, 9)}, {at(4, 4)}, s).again);
    // Both sides need their twin alone, and the lower CPU of each counts: 8.5 s is past 2 x 3.5 s,
    // a ratio of about 2.43.
    const Numbers alone = numbers(plain, {at(4, 9), at(4, 8.5, 'r')}, {at(4, 4), at(4, 3.5, 'r')}, s);
    ASSERT_TRUE(alone.over);
    EXPECT_NEAR(*alone.over, 8.5 / 3.5, 1e-9);
    EXPECT_FALSE(numbers(plain, {at(4, 9), at(4, 5, 'r')}, {at(4, 4), at(4, 3.5, 'r')}, s).over) << "alone within";
    EXPECT_FALSE(numbers(plain, {with(at(4, 9), "stopped")}, {at(4, 4)}, s).over) << "stopped elsewhere";
    EXPECT_FALSE(numbers(plain, {with(at(4, 9), "stopped")}, {with(at(4, 4), "stopped")}, s).again)
        << "both stopped where the plain passage played on";
}

std::vector<Known> known(const std::string& text) {
    std::istringstream in(text);
    return readKnown(in);
}

const std::vector<std::string> reasons{"passage stopped", "below the floor at the cap"};

TEST(ReplyJudge, AKnownLineAllowsItsEndpointWayDepthAndFiguresOnly) {
    const auto k = known("# comment\n"
                         "/a\t*\t1\tper-byte 80, memory 1000\tsix views a conflict\n"
                         "/b\textremes\t0\tgrowth 8\tstored whole\n");
    // The sixth and fifth fields, 850.0 MiB and 72.0 parses, are held against the 1000 and 80 of
    // /a, and both must fit for the row to be known.
    const std::string perByteAndMemory = "4096|1.00|4.00|4.0|72.0|850.0|per-byte,memory|per-byte, memory|";
    struct RowCase {
        const char* name;
        std::string line, endpoint, way, depth;
        std::string kind;
        // When set and nothing else failed, row() adds "numbers" as the failed rule, which no
        // known line here allows for /d.
        std::optional<double> numbersOver = std::nullopt;
    };
    const std::vector<RowCase> cases = {
        {"within its figures, any way", perByteAndMemory, "/a", "copies", "1", "known"},
        {"at another depth", perByteAndMemory, "/a", "copies", "0", "FAIL"},
        {"another endpoint", perByteAndMemory, "/c", "copies", "1", "FAIL"},
        {"past its per-byte figure", "4096|1.00|4.00|4.0|81.0|850.0|per-byte|per-byte|", "/a", "copies", "1", "FAIL"},
        {"a rule it does not allow", "4096|1.00|9.00|9.0|2.0|8.0|growth|growth|", "/a", "copies", "1", "FAIL"},
        {"a crash", "4096|-|1.00|-|-|8.0|crash:11|crash:11|", "/a", "copies", "1", "FAIL"},
        {"its way only", "4096|1.00|7.50|7.5|2.0|8.0|growth|growth|", "/b", "extremes", "0", "known"},
        {"not another way", "4096|1.00|7.50|7.5|2.0|8.0|growth|growth|", "/b", "copies", "0", "FAIL"},
        {"numbers over", "4096|1.00|4.00|4.0|2.0|8.0|-|growth|", "/d", "extremes", "0", "FAIL", 3.0},
        {"ok", "4096|1.00|4.00|4.0|2.0|8.0|-|growth|", "/d", "copies", "0", "ok"},
        {"a named reason", "4096|-|3.00|-|-|10.0|-|passage stopped|passage stopped", "/a", "copies", "1", "not judged"},
        {"an unnamed reason", "-|-|-|-|-|0.0|-|not played|not played", "/a", "copies", "1", "unnamed"},
    };
    for (const auto& c : cases) {
        const Row r = row(c.line, c.endpoint, c.way, c.depth, c.numbersOver, k, reasons);
        std::string kind = r.text.substr(0, r.text.find_first_of(" :"));
        // Both kinds of unjudged row start with "not", so the remark about the README tells them
        // apart.
        if (kind == "not") kind = r.text.find("does not name") != std::string::npos ? "unnamed" : "not judged";
        EXPECT_EQ(kind, c.kind) << c.name << ": " << r.text;
        EXPECT_EQ(r.fails, c.kind == "FAIL" || c.kind == "unnamed") << c.name;
    }
    // The row says the rule and the figure against the one allowed.
    EXPECT_EQ(row(perByteAndMemory, "/a", "copies", "1", std::nullopt, k, reasons).text,
              "known per byte 72.0x a parse within 80.0, memory +850.0 MiB within 1000.0 (six views a conflict)");
}

// In turn: no depth, no figures, an unknown rule, a rule without a number, too few fields, and no
// why. The last is caught by the count, as a closing tab yields no empty field and leaves four.
TEST(ReplyJudge, AKnownLineWithoutDepthOrFigureIsRefused) {
    for (const char* bad : {"/a\t*\t\tgrowth 8\twhy\n", "/a\t*\t1\t\twhy\n", "/a\t*\t1\tfast 8\twhy\n",
                            "/a\t*\t1\tgrowth\twhy\n", "/a\t*\twhy\n", "/a\t*\t1\tgrowth 8\t\n"}) {
        EXPECT_THROW(known(bad), std::runtime_error) << bad;
    }
}

TEST(ReplyJudge, TheProjectsKnownLinesRead) {
    std::ifstream in(REPLY_CHECK_KNOWN);
    ASSERT_TRUE(in);
    const auto lines = readKnown(in);
    EXPECT_FALSE(lines.empty());
}

TEST(ReplyJudge, PlaysAreReadBounded) {
    std::istringstream ok("plain 2.5 1000 ok\nplay 4 r 3.5 2000 stopped 100 10 1 90 5 100\n");
    const Plays p = readPlays(ok);
    EXPECT_EQ(p.plain.cpu, 2.5);
    ASSERT_EQ(p.plays.size(), 1u);
    EXPECT_EQ(p.plays[0].alone, 'r');
    EXPECT_EQ(p.plays[0].end, "stopped");
    std::istringstream wrong("play 4 r 3.5 x stopped 100 10 1 90 5 100\n");
    EXPECT_THROW(readPlays(wrong), std::runtime_error);
    std::string many;
    // One past the limit of 200 lines, each readable by itself, so the count is all that can
    // throw.
    for (int i = 0; i < 201; ++i) many += "plain 1 1 ok\n";
    std::istringstream tooMany(many);
    EXPECT_THROW(readPlays(tooMany), std::runtime_error);
}

} // namespace
