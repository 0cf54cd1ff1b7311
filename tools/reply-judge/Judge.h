#pragma once
// The verdicts of scripts/reply-check.sh: from the plays of one item (an endpoint's replies, or a
// passage's every reply, inflated in one way at one depth, at sizes growing 4 times a step), what
// to play next and, once the plays say enough, the verdict and the rule that gave it.
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace replyjudge {

// One measured play of an item's passage.
struct Play {
    int size = 0;          // index into Settings::sizes: the reply's bytes
    char alone = '-';      // '-' among the other plays; 'r', 's', 't': measured again alone
    double cpu = 0;        // user + system seconds of the measured passage's client
    long long kib = 0;     // its peak resident memory
    std::string end;       // ok, stopped, crash:SIGNAL, hang, none (the passage was not reached)
    long long served = 0;  // bytes the host served of the inflated replies
    long long made = 0;    // the same replies as the host made them, before inflating
    bool grew = false;     // any reply grew
    long long most = 0;    // the largest reply served
    long long parseNs = 0; // the host's bare parse of the inflated JSON replies
    long long parseBytes = 0;
};

// The passage played plain: the lower of two plays.
struct Plain {
    double cpu = 0;
    long long kib = 0;
    std::string end = "ok";
};

struct Settings {
    std::vector<long long> sizes;    // 4n of the last is the cap
    double floor = 0.25;             // CPU an addition must clear among the plays
    double aloneFloor = 0.25;        // ... measured alone on the machine
    double growth = 6;               // n to 4n: linear reads about 4, square 16
    double pastLinear = 3.5;         // a growth read among the plays that is measured again alone
    double aloneAgain = 4;           // ... and alone, played twice more
    double perByte = 15;             // CPU per byte added, in bare parses of the same bytes
    long long clientLimit = 32 << 20; // a reply past it the client refuses
    bool whole = false;              // a passage's every reply together: no cost per byte
    bool atCap = false;              // judge only the pair at the cap
    bool replay = false;             // judge the plays there are: ask for none
};

struct Verdict {
    int size = -1;                    // n's index (its bytes in the table), -1 none
    std::optional<double> addN, add4, ratio, perByte;
    double mib = 0;
    std::vector<std::string> fails;   // the rules failed: growth, per byte, memory, crash, hang
    std::string rule;                 // what judged it (ok or failed), or the reason not judged
    std::string reason;               // not judged: why (a reason the README names)
    std::string line(const Settings& s) const; // "n|+n|+4n|ratio|xparse|MiB|fails|rule|reason"
};

// What to do next for an item: play a size among the others, play one again alone, or judge.
struct Step {
    enum Kind { PlayAmong, PlayAlone, Judged } kind = Judged;
    int size = 0;
    char letter = '-';
    Verdict verdict;
};

// Reads "plain CPU KIB END" and "play SIZE LETTER CPU KIB END SERVED MADE GREW MOST NS BYTES" lines
// (at most 200, each under 1 KiB). Throws std::runtime_error on a malformed one.
struct Plays {
    Plain plain;
    std::vector<Play> plays;
};
Plays readPlays(std::istream& in, const std::string& tag = "play");

Step next(const Plain& plain, const std::vector<Play>& plays, const Settings& s);

// With extreme numbers, the CPU added at the cap within twice what the same lists copied add there
// (past four floors): "again" until both were measured alone, then the ratio when over.
struct Numbers {
    bool again = false;
    std::optional<double> over; // extremes' addition over copies' (floored)
};
Numbers numbers(const Plain& plain, const std::vector<Play>& extremes, const std::vector<Play>& copies,
                const Settings& s);

// A finding not mended yet: endpoint, way (or *), depth, the figures it allows, why.
struct Known {
    std::string endpoint, way, depth;
    std::vector<std::pair<std::string, double>> allows; // rule, the figure it may reach
    std::string why;
};
// Tab-separated lines, '#' comments; throws std::runtime_error naming a malformed line.
std::vector<Known> readKnown(std::istream& in);

// A table row's verdict: ok, known, FAIL, or not judged; whether it fails the run.
struct Row {
    std::string text;
    bool fails = false;
    bool judged = false;
};
Row row(const std::string& verdictLine, const std::string& endpoint, const std::string& way,
        const std::string& depth, std::optional<double> numbersOver, const std::vector<Known>& known,
        const std::vector<std::string>& namedReasons);

} // namespace replyjudge
