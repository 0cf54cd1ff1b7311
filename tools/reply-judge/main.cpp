// reply-judge: the verdicts of scripts/reply-check.sh, which plays and asks.
//   reply-judge next [SETTINGS] < PLAYS        "play K", "alone K LETTER" or "verdict LINE"
//   reply-judge numbers [SETTINGS] < PLAYS     extremes' and copies' plays (lines "extremes ..."
//                                              and "copies ..." for "play ..."): "again", "over X"
//                                              or "within"
//   reply-judge row KNOWN REASONS ENDPOINT WAY DEPTH [NUMBERS-OVER] < VERDICT-LINE
//                                              "judged", "fail", "unjudged" or "unnamed" (a
//                                              reason the README does not name), a tab, and the
//                                              table's verdict
//   reply-judge known KNOWN                    whether the known lines read
// SETTINGS: --sizes "BYTES...", --floor S, --alone-floor S, --client-limit BYTES, --whole,
// --at-cap, --replay (ask for no play).
#include "tools/reply-judge/Judge.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

using namespace replyjudge;

namespace {

Settings settings(int argc, char** argv, int from) {
    Settings s;
    for (int i = from; i < argc; ++i) {
        std::string o = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::runtime_error(o + " wants a value");
            return argv[++i];
        };
        if (o == "--sizes") {
            std::istringstream in(value());
            for (long long b; in >> b;) s.sizes.push_back(b);
        } else if (o == "--floor") s.floor = std::stod(value());
        else if (o == "--alone-floor") s.aloneFloor = std::stod(value());
        else if (o == "--client-limit") s.clientLimit = std::stoll(value());
        else if (o == "--whole") s.whole = true;
        else if (o == "--at-cap") s.atCap = true;
        else if (o == "--replay") s.replay = true;
        else throw std::runtime_error("unknown setting " + o);
    }
    if (s.sizes.size() < 2) throw std::runtime_error("--sizes wants two sizes at least");
    return s;
}

std::vector<Known> knownFrom(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    return readKnown(in);
}

int run(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "next") {
        const Settings s = settings(argc, argv, 2);
        const Plays p = readPlays(std::cin);
        const Step step = next(p.plain, p.plays, s);
        if (step.kind == Step::PlayAmong) std::cout << "play " << step.size << "\n";
        else if (step.kind == Step::PlayAlone) std::cout << "alone " << step.size << " " << step.letter << "\n";
        else std::cout << "verdict " << step.verdict.line(s) << "\n";
        return 0;
    }
    if (what == "numbers") {
        const Settings s = settings(argc, argv, 2);
        std::string e, c;
        for (std::string line; std::getline(std::cin, line);) {
            if (line.rfind("extremes ", 0) == 0) e += "play " + line.substr(9) + "\n";
            else if (line.rfind("copies ", 0) == 0) c += "play " + line.substr(7) + "\n";
            else e += line + "\n", c += line + "\n";
        }
        std::istringstream ie(e), ic(c);
        const Plays pe = readPlays(ie), pc = readPlays(ic);
        const Numbers n = numbers(pe.plain, pe.plays, pc.plays, s);
        if (n.again) std::cout << "again\n";
        else if (n.over) std::cout << "over " << *n.over << "\n";
        else std::cout << "within\n";
        return 0;
    }
    if (what == "row" && (argc == 7 || argc == 8)) {
        const auto known = knownFrom(argv[2]);
        std::vector<std::string> reasons;
        std::ifstream r(argv[3]);
        for (std::string line; reasons.size() < 100 && std::getline(r, line);) reasons.push_back(line);
        std::string verdict;
        std::getline(std::cin, verdict);
        std::optional<double> over;
        if (argc == 8) over = std::stod(argv[7]);
        const Row out = row(verdict, argv[4], argv[5], argv[6], over, known, reasons);
        const char* kind = out.fails ? (out.judged ? "fail" : "unnamed") : out.judged ? "judged" : "unjudged";
        std::cout << kind << "\t" << out.text << "\n";
        return 0;
    }
    if (what == "known" && argc == 3) {
        knownFrom(argv[2]);
        return 0;
    }
    std::cerr << "usage: reply-judge next|numbers [SETTINGS] < PLAYS; reply-judge row KNOWN REASONS ENDPOINT WAY "
                 "DEPTH [NUMBERS-OVER] < VERDICT; reply-judge known KNOWN\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "reply-judge: " << e.what() << "\n";
        return 2;
    }
}
