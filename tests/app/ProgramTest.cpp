// The lanyu and hostsim programs and the demo script as a person runs them: each run is a child
// process with its input, output and errors in files of the test's folder.
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "hostsim/FakeHost.h"
#include "hostsim/sample/SampleData.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"

// POSIX leaves the declaration of environ to the program; run() copies it as the base of each
// child's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// status has two readings: the exit code when exited is true, else the number of the signal that
// ended the child. If fork or waitpid fails, the defaults stay: exited false and status -1.
struct Outcome {
    bool exited = false; // false: ended by a signal (a crash)
    int status = -1;
    std::string out, err;
};

// A file that cannot be opened reads as empty text, so a child that stopped before making its
// output files gives "" and not an error of its own.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream closes at the end of the statement, so the text is on disk before the next
// line runs or a child opens the file. What the file held before is replaced.
void writeFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// The test's own folder, removed with its device.
fs::path scratch() { return foundation::Sandbox::root().parent_path(); }

// Runs argv to its end and returns what it left. execve does not search PATH, so argv[0] must be a
// path. Files stand in for pipes: the child meets end of file after its input, and no full pipe
// can block it while the parent waits. An empty cwd keeps the test process's own folder.
Outcome run(const std::vector<std::string>& argv, const std::string& input = "",
        const std::vector<std::string>& extraEnv = {}, const fs::path& cwd = {}) {
    // Counts over the whole test process, so several runs in one test keep separate files:
    // run1.in, run1.out and run1.err, then run2.in and so on.
    static int serial = 0;
    const fs::path base = scratch() / ("run" + std::to_string(++serial));
    writeFile(base.string() + ".in", input);
    // Everything the child needs is made before fork: only async-signal-safe calls after it.
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) envText.emplace_back(*e);
    for (const auto& e : extraEnv) envText.push_back(e);
    // Both arrays only point into strings owned by argv and envText. envText must be complete by
    // now, since adding to it later could move its strings and leave env dangling.
    std::vector<char*> args, env;
    // execve takes char* for historical reasons but does not write to the strings, so dropping
    // const is harmless here.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // execve gets no count: the null pointer marks the end of the arguments, and likewise of the
    // environment below.
    args.push_back(nullptr);
    for (auto& e : envText) env.push_back(e.data());
    env.push_back(nullptr);
    const std::string in = base.string() + ".in", out = base.string() + ".out", err = base.string() + ".err";
    const std::string dir = cwd.string();

    const pid_t pid = fork();
    if (pid == 0) {
        // If the test process dies first, the kernel kills the child too, so an aborted test run
        // leaves no program behind. The setting lives on through execve, as does the alarm below.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        alarm(60); // a hang ends as a signal, which the test reports
        if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
        dup2(open(in.c_str(), O_RDONLY), STDIN_FILENO);
        dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
        dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
        execve(args[0], args.data(), env.data());
        // Reached only when execve has failed. _exit skips the exit handlers and the stdio buffers
        // copied from the test process, which exit would run and flush a second time. 126 and 127
        // follow the shell's codes for a command that cannot be run or found.
        _exit(127);
    }
    Outcome r;
    int status = 0;
    // A failed fork gives -1, and waiting for that would mean waiting for any child, so pid is
    // checked first.
    if (pid > 0 && waitpid(pid, &status, 0) == pid) {
        r.exited = WIFEXITED(status);
        r.status = r.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    }
    // Read only after the wait, when the child has written all it will write.
    r.out = readAll(out);
    r.err = readAll(err);
    return r;
}

// Builds the command line for run(): lanyu({"--sample"}) gives the program, --home, the test's
// home folder, then --sample.
std::vector<std::string> lanyu(std::vector<std::string> args) {
    // A home of the test's own unless the case names one (the last --home counts).
    args.insert(args.begin(), {LANYU_PROGRAM, "--home", (scratch() / "home").string()});
    return args;
}

// Counts line ends, so a last line without its newline is not counted.
int lines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

} // namespace

// Each case is a start that must be refused before anything runs: a normal exit with status 2, one
// line on standard error and nothing on standard output. A crash shows as exited false, with the
// signal in the message.
TEST(LanyuProgram, WrongOptionsFilesAndFoldersAreOneLineAndStatusTwo) {
    const fs::path dir = scratch() / "folder", missing = scratch() / "missing.json", file = scratch() / "file.txt";
    const fs::path broken = scratch() / "broken.json", list = scratch() / "list.json";
    fs::create_directories(dir);
    writeFile(file, "text");
    writeFile(broken, "{\n  \"a\": 1,\n  oops\n}\n");
    writeFile(list, "[1, 2]");
    const fs::path deep = scratch() / "deep.json";
    // 100000 arrays inside one object, far over the 64 levels allowed. A reader that recursed once
    // per level could run out of stack, and the test would see that as a signal instead of status
    // 2.
    writeFile(deep, "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}");
    // Cipher keys the hosts share: of another length or type, every enciphered request fails.
    const fs::path shortKey = scratch() / "short-key.json", numberIv = scratch() / "number-iv.json";
    // The key has ten characters where 24 are wanted, hence "not 10" in the message.
    writeFile(shortKey, "{\"mobileHost\": \"m.example\", \"fieldKey\": \"0123456789\"}");
    // The value is eight digits long but has no quotes, so it is the type that is refused and the
    // message names "number" instead of a length.
    writeFile(numberIv, "{\"initVector\": 20261214}");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string message; // the whole line on standard error
    };
    // Values are chosen just past a rule: 99999 is over the last port 65535, 2027 is no leap year
    // and so has no 29 February, and a home below a plain file makes the system answer "Not a
    // directory".
    const Case cases[] = {
        {"unknown option", {"--bogus"}, "lanyu: unknown option --bogus (lanyu --help lists the options)"},
        {"value missing", {"--config"}, "lanyu: --config needs a value (lanyu --help lists the options)"},
        {"host without a port", {"--host", "localhost"},
         "lanyu: --host wants HOST:PORT with a port from 1 to 65535, not \"localhost\" (lanyu --help lists the options)"},
        {"host with a wrong port", {"--host", "127.0.0.1:99999"},
         "lanyu: --host wants HOST:PORT with a port from 1 to 65535, not \"127.0.0.1:99999\" (lanyu --help lists the options)"},
        {"config is a folder", {"--config", dir}, "lanyu: --config " + dir.string() + ": is a folder, not a file"},
        {"config missing", {"--config", missing}, "lanyu: --config " + missing.string() + ": no such file"},
        {"config not JSON", {"--config", broken},
         "lanyu: --config " + broken.string() + ": is not JSON: line 3, column 3: syntax error while parsing object key"},
        {"config not an object", {"--config", list},
         "lanyu: --config " + list.string() + ": is JSON but not an object (it holds array)"},
        {"config nested too deep", {"--config", deep}, "lanyu: --config " + deep.string() + ": nests deeper than 64 levels"},
        {"cipher key too short", {"--config", shortKey},
         "lanyu: --config " + shortKey.string() + ": \"fieldKey\" must be a text of 24 characters, not 10"},
        {"cipher key a number", {"--config", numberIv},
         "lanyu: --config " + numberIv.string() + ": \"initVector\" must be a text of 8 characters, not number"},
        {"script is a folder", {"--script", dir}, "lanyu: --script " + dir.string() + ": is a folder, not a file"},
        {"script missing", {"--script", missing}, "lanyu: --script " + missing.string() + ": no such file"},
        {"home under a file", {"--home", (file / "home").string()},
         "lanyu: home folder " + (file / "home").string() + ": cannot be created: Not a directory"},
        {"home is a file", {"--home", file}, "lanyu: home folder " + file.string() + ": is not a folder"},
        {"resources missing", {"--resources", missing}, "lanyu: --resources " + missing.string() + ": no such folder"},
        {"clock unknown", {"--clock", "fast"},
         "lanyu: --clock wants real or manual, not \"fast\" (lanyu --help lists the options)"},
        {"start instant no day", {"--now", "2027-02-29T10:00+08:00"},
         "lanyu: --now wants YYYY-MM-DDTHH:MM[:SS] with Z or an offset (+08:00), not \"2027-02-29T10:00+08:00\""},
        {"start instant signed hour", {"--now", "2026-12-31T-1:50+08:00"},
         "lanyu: --now wants YYYY-MM-DDTHH:MM[:SS] with Z or an offset (+08:00), not \"2026-12-31T-1:50+08:00\""},
        {"start instant beyond the clock", {"--now", "3000-01-01T00:00Z"},
         "lanyu: --now wants an instant in the years 1678 to 2261, not \"3000-01-01T00:00Z\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome r = run(lanyu(c.args));
        EXPECT_TRUE(r.exited) << "ended by signal " << r.status << "\n" << r.err;
        EXPECT_EQ(r.status, 2);
        // rfind from position 0 can match only at the very start, so 0 means that the error text
        // begins with the message. Together with the line count below, nothing can come before it
        // or on a second line.
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
        EXPECT_EQ(lines(r.err), 1) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

// Help that was asked for goes to standard output with status 0; a wrong command line is told on
// standard error with status 2.
TEST(LanyuProgram, HelpOfBothProgramsExitsZeroAndHostsimRefusesWrongLines) {
    struct Case {
        std::vector<std::string> argv;
        int status;
        bool onError; // the text is on standard error, else on standard output
        std::string text;
    };
    // The --now case passes port 0, which is within range, so the refusal can only be about the
    // instant, which has neither Z nor an offset.
    const Case cases[] = {
        {lanyu({"--help"}), 0, false, "  --skip-intro      start past the introduction pages\n"},
        {lanyu({"--help"}), 0, false, "  swipe left|right|up|down [TEXT]"},
        {lanyu({"--help"}), 0, false, "~/.local/state/lanyu/home"},
        {{HOSTSIM_PROGRAM, "--help"}, 0, false, "usage: hostsim --port N [--sample-data] [--now INSTANT]\n"},
        {{HOSTSIM_PROGRAM, "--port", "x"}, 2, true, "hostsim: --port wants a number from 0 to 65535, not \"x\"\n"},
        {{HOSTSIM_PROGRAM, "--port", "0", "--now", "2026-12-31T23:50"}, 2, true,
         "hostsim: --now wants YYYY-MM-DDTHH:MM[:SS] with Z or an offset (+08:00), not \"2026-12-31T23:50\"\n"},
        {{HOSTSIM_PROGRAM}, 2, true, "hostsim: --port is needed\n"},
    };
    for (const auto& c : cases) {
        // The last argument names the case; for hostsim without arguments that is the program's
        // path.
        SCOPED_TRACE(c.argv.back());
        Outcome r = run(c.argv);
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE((c.onError ? r.err : r.out).find(c.text), std::string::npos) << r.out << r.err;
    }
}

TEST(LanyuProgram, PipedCommandsRunAndTheFirstWrongOneEndsTheRun) {
    // A whole booking form in one script: two fields, the button, a comment line that is passed
    // over, then the answer to the alert. Commands are echoed after "> " and what they change on
    // the screen is listed after "+ ".
    Outcome good = run(lanyu({"--sample"}), "type 姓名 李四\ntype 手机号 13900139000\ntap 提交\n# confirm\nalert 确定\n");
    EXPECT_EQ(good.status, 0) << good.out << good.err;
    const auto confirmed = good.out.find("> alert 确定\n");
    // Must end the test here: the position is where the searches below start, so that only output
    // after the confirmation counts.
    ASSERT_NE(confirmed, std::string::npos) << good.out;
    EXPECT_NE(good.out.find("\n+ ", confirmed), std::string::npos) << good.out;
    EXPECT_NE(good.out.find("Label \"已提交：李四\"", confirmed), std::string::npos) << good.out;

    struct Case {
        const char* line;
        std::string error;
    };
    // A bad value is named before the usage line, while a wrong number of arguments to wait or
    // type gives the usage alone.
    const Case cases[] = {
        {"swipe sideways", "no direction \"sideways\"; usage: swipe left|right|up|down [TEXT]"},
        {"wait abc", "\"abc\" is not a number of seconds from 0 to 3600; usage: wait [SECONDS]"},
        {"wait -1", "\"-1\" is not a number of seconds from 0 to 3600; usage: wait [SECONDS]"},
        {"wait 1 2", "usage: wait [SECONDS]"},
        {"back now", "back takes no arguments; usage: back"},
        {"type 姓名", "usage: type FIELD TEXT"},
        {"tap 不存在", "nothing visible reads \"不存在\""},
        {"frobnicate", "unknown command: frobnicate (help lists the commands)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Outcome r = run(lanyu({"--sample"}), std::string("select 北京\n") + c.line + "\nback\n");
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.out.find("> select 北京\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("error: line 2: " + c.error + "\n"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("> back\n"), std::string::npos) << "nothing runs after the error\n" << r.out;
    }
}

TEST(LanyuProgram, StartsPastTheIntroAgainstTheHostAndLeavesNoEmptyCrashFile) {
    hostsim::FakeHost host;
    hostsim::installSampleData(host);
    host.start();
    const fs::path home = scratch() / "device";
    // This --home comes after the one lanyu() puts in front, so it is the one used. The port is
    // asked for after start(), once the host listens.
    Outcome r = run(lanyu({"--home", home.string(), "--host", "127.0.0.1:" + std::to_string(host.port()),
                       "--skip-intro"}),
                "help\n");
    EXPECT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("host: ok\nscreen: ", 0), 0u) << r.out;
    EXPECT_EQ(r.out.find("NewFunctionViewController"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("> help\n  screen "), std::string::npos) << r.out;
    // The defaults are written off the main thread; the program flushes them before it exits.
    const auto defaults = foundation::PropertyList::read(home / "Library/Preferences/com.lanyu.client.plist");
    // Stops the test when the file is missing, since the next line dereferences the result.
    ASSERT_TRUE(defaults) << "no defaults file";
    // value() gives false for a missing key, so an absent flag fails just like one stored as
    // false.
    EXPECT_EQ(defaults->toJson().value("firstLauch", false), true);
    // Walks the whole home and fails only for a plain file that has "Crash" in its name and no
    // content; a crash file with text in it would pass.
    for (const auto& entry : fs::recursive_directory_iterator(home))
        EXPECT_FALSE(entry.is_regular_file() && entry.file_size() == 0 &&
                     entry.path().filename().string().find("Crash") != std::string::npos)
            << entry.path();
}

TEST(LanyuProgram, AScriptWaitsOnItsOwnClockUnlessAskedForTheWallsClock) {
    using Wall = std::chrono::steady_clock;
    // Two hours of waiting end at once on the program's own clock: a sleep would meet the
    // child's alarm and end it by a signal. Asked for the real clock, a wait takes its time.
    Outcome own = run(lanyu({"--sample"}), "wait 3600\nwait 3600\ntap 提交\n");
    EXPECT_EQ(own.status, 0) << own.out << own.err;
    // The alert answers the tap after both waits, so it shows that the script went on past them
    // and did not merely end early.
    EXPECT_NE(own.out.find("+ alert \"提示\" \"请输入姓名\""), std::string::npos) << own.out;
    const auto t0 = Wall::now();
    Outcome real = run(lanyu({"--sample", "--clock", "real"}), "wait 0.5\n");
    EXPECT_EQ(real.status, 0) << real.out << real.err;
    // Only a lower bound: the time includes starting the program, and a busy machine may take much
    // longer than the half second.
    EXPECT_GE(Wall::now() - t0, std::chrono::milliseconds(500));
}

TEST(LanyuProgram, TheCityPickerFindsTheDeviceAtItsSamplePosition) {
    hostsim::FakeHost host;
    hostsim::installSampleData(host);
    host.start();
    Outcome r = run(lanyu({"--host", "127.0.0.1:" + std::to_string(host.port()), "--skip-intro"}),
                    "wait 1\ntap 机票\nwait 1\ntap fromCityButton\nwait 1\nscreen\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // Keeps the text from the last "> screen" on, so labels printed by earlier steps do not count.
    // If the echo is missing, rfind gives npos, which min turns into the size; substr then returns
    // empty text instead of throwing, and the checks below report the failure.
    const std::string shown = r.out.substr(std::min(r.out.rfind("> screen\n"), r.out.size()));
    EXPECT_NE(shown.find("CitySelectViewController"), std::string::npos) << r.out;
    EXPECT_NE(shown.find("Label \"北京市\""), std::string::npos) << shown;
    // The text shown while the position is still being looked up must have given way to the city.
    EXPECT_EQ(shown.find("正在定位"), std::string::npos) << shown;
}

// A host started by the test already holds the port that the script is told to use, so the
// script's own host cannot listen. The script must pass on the reason, name the setting to change
// and end with status 1 before starting the client.
TEST(DemoScript, StopsClearlyWhenItsHostCannotListenAndLeavesNothingBehind) {
    hostsim::FakeHost taken;
    taken.start();
    const std::string port = std::to_string(taken.port());
    const fs::path tmp = scratch() / "demo-tmp";
    // TMPDIR points the script's temporary files to this empty folder, so whatever it fails to
    // remove is found by the is_empty check at the end.
    fs::create_directories(tmp);
    Outcome r = run({"/bin/bash", LANYU_SOURCE_DIR "/scripts/demo.sh"}, "",
                {"LANYU_BIN_DIR=" LANYU_BUILD_DIR, "LANYU_PORT=" + port, "TMPDIR=" + tmp.string()});
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("demo: the fake host did not start: hostsim: cannot listen on port " + port), std::string::npos)
        << r.err;
    // The host's message already starts with its name; it must not get that prefix twice.
    EXPECT_EQ(r.err.find("hostsim: hostsim:"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("set LANYU_PORT"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("screen:"), std::string::npos) << "the client never ran\n" << r.out;
    EXPECT_TRUE(fs::is_empty(tmp));
}

// The script file is named without a folder and the child starts in caller, so the name must still
// be resolved there even if demo.sh works from another folder. The alert in the output shows that
// the file was read and run.
TEST(DemoScript, ReadsAScriptFromTheCallersFolderAndRemovesItsTemporaryDevice) {
    const fs::path caller = scratch() / "caller", tmp = scratch() / "demo-tmp";
    fs::create_directories(caller);
    fs::create_directories(tmp);
    writeFile(caller / "commands.lanyu", "tap 提交\n");
    Outcome r = run({"/bin/bash", LANYU_SOURCE_DIR "/scripts/demo.sh", "--sample", "--script", "commands.lanyu"}, "",
                {"LANYU_BIN_DIR=" LANYU_BUILD_DIR, "LANYU_PORT=0", "TMPDIR=" + tmp.string()}, caller);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("host: ok\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("+ alert \"提示\" \"请输入姓名\""), std::string::npos) << r.out;
    EXPECT_TRUE(fs::is_empty(tmp)) << "the temporary home and its keychain are gone";
}

// LANYU_HOME names a device that outlives the demo. Its stored language and currency are set to
// other values first, and both files are read after the run to see that they were replaced.
TEST(DemoScript, AKeptDeviceStartsAgainInChineseAndYuan) {
    // Left in English and US dollars by an earlier demo.
    const fs::path home = scratch() / "kept", tmp = scratch() / "demo-tmp";
    fs::create_directories(home / "Library/Preferences");
    fs::create_directories(home / "Documents");
    fs::create_directories(tmp);
    writeFile(home / "Library/Preferences/com.lanyu.client.plist",
              "{\n \"lanyuArchive\": 1,\n \"root\": {\n  \"firstLauch\": true,\n  \"userLanguage\": \"en\"\n }\n}");
    writeFile(home / "Documents/MoneySymbol", "21");
    // The tap looks for a Chinese label, so it can succeed only if the client came up in Chinese
    // in spite of the stored "en".
    writeFile(scratch() / "taxi.lanyu", "tap 用车\n");
    Outcome r = run({"/bin/bash", LANYU_SOURCE_DIR "/scripts/demo.sh", "--script", (scratch() / "taxi.lanyu").string()}, "",
                    {"LANYU_BIN_DIR=" LANYU_BUILD_DIR, "LANYU_PORT=0", "LANYU_HOME=" + home.string(), "TMPDIR=" + tmp.string()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("screen: LoginViewController"), std::string::npos) << r.out;
    EXPECT_NE(readAll(home / "Library/Preferences/com.lanyu.client.plist").find("\"userLanguage\": \"zh-Hans\""),
              std::string::npos);
    EXPECT_NE(readAll(home / "Documents/MoneySymbol"), "21");
}
