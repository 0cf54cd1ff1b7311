#include "classes/common/monitor/CrashHandler.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <typeinfo>

#include "classes/common/DeviceCalendar.h"

namespace {

constexpr int kSignals[] = {SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGSEGV};
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);
constexpr int kMaxFrames = 128;
constexpr int kTitleFrame = 6; // the seventh frame names the crash

std::atomic<int> gFd{-1};
std::atomic<bool> gInstalled{false};
std::atomic<bool> gHandling{false};
std::atomic<long> gUtcOffset{0}; // seconds east of UTC of the device time zone, at install
int gPipe[2] = {-1, -1};         // turns backtrace_symbols_fd's lines into bytes we can edit
struct sigaction gPrevious[kSignalCount];
std::terminate_handler gPreviousTerminate = nullptr;
std::string gPath; // the open crash file's; never read by the handlers

// The record is assembled here and written with one call, so that a record of the log store
// written at the same moment cannot land inside it.
char gRecord[128 * 1024];
std::size_t gLength = 0;

void put(const char* s, std::size_t n) {
    if (gLength + n > sizeof gRecord) n = sizeof gRecord - gLength;
    std::memcpy(gRecord + gLength, s, n);
    gLength += n;
}
void put(const char* s) { put(s, std::strlen(s)); }
void putNumber(long v, int width) {
    char digits[24];
    int i = 0;
    do {
        digits[i++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0 && i < 20);
    while (i < width) digits[i++] = '0';
    while (i > 0) put(&digits[--i], 1);
}

// "yyyy-MM-dd HH:mm:ss" in the device time zone, by arithmetic alone (localtime_r may lock).
void putTime() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    long long t = static_cast<long long>(ts.tv_sec) + gUtcOffset.load();
    long long days = t / 86400;
    long long secs = t % 86400;
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    // Civil date from days since 1970-01-01 (H. Hinnant's algorithm).
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long doe = days - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long d = doy - (153 * mp + 2) / 5 + 1;
    const long long m = mp < 10 ? mp + 3 : mp - 9;
    const long long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    putNumber(static_cast<long>(y), 4);
    put("-");
    putNumber(static_cast<long>(m), 2);
    put("-");
    putNumber(static_cast<long>(d), 2);
    put(" ");
    putNumber(static_cast<long>(secs / 3600), 2);
    put(":");
    putNumber(static_cast<long>(secs / 60 % 60), 2);
    put(":");
    putNumber(static_cast<long>(secs % 60), 2);
}

// The platform's symbolic text of one frame, without its line end.
void putFrame(void* frame) {
    bool wrote = false;
    if (gPipe[0] >= 0) {
        char drain[512];
        while (::read(gPipe[0], drain, sizeof drain) > 0) {
        }
        backtrace_symbols_fd(&frame, 1, gPipe[1]);
        char buf[4096];
        ssize_t n;
        while ((n = ::read(gPipe[0], buf, sizeof buf)) > 0) {
            std::size_t len = static_cast<std::size_t>(n);
            while (len > 0 && (buf[len - 1] == '\n' || buf[len - 1] == '\r')) --len;
            put(buf, len);
            wrote = true;
        }
    }
    if (!wrote) {
        static const char hex[] = "0123456789abcdef";
        char text[2 + 2 * sizeof(void*)];
        auto v = reinterpret_cast<std::uintptr_t>(frame);
        text[0] = '0';
        text[1] = 'x';
        for (int i = 2 * sizeof(void*) - 1; i >= 0; --i, v >>= 4) text[2 + i] = hex[v & 0xf];
        put(text, sizeof text);
    }
}

void writeRecord(const char* title, bool titleIsFrame, void** frames, int count) {
    gLength = 0;
    put("[");
    putTime();
    put("]");
    if (titleIsFrame ? count > kTitleFrame : (title && *title)) {
        put("[");
        if (titleIsFrame) {
            put("Crash: ");
            putFrame(frames[kTitleFrame]);
        } else {
            put(title);
        }
        put("]");
    }
    put("\r\n");
    for (int i = 0; i < count; ++i) {
        putFrame(frames[i]);
        put("\r\n");
    }
    put("\r\n");
    const int fd = gFd.load();
    if (fd < 0) return;
    const char* p = gRecord;
    std::size_t left = gLength;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

void onSignal(int sig, siginfo_t*, void*) {
    if (gHandling.exchange(true)) {
        // Another thread is already writing the record and will end the process.
        for (;;) ::pause();
    }
    CrashHandler::uninstall();
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    writeRecord(nullptr, true, frames, count);
    // Blocked while we run, so it is delivered with the default action as soon as we return.
    ::raise(sig);
}

std::string describe(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
    }
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type) return "unknown exception";
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : type->name();
}

[[noreturn]] void onTerminate() {
    std::exception_ptr e = std::current_exception();
    // Without an exception (a pure virtual call, an explicit terminate) abort() below is caught
    // by the SIGABRT handler and recorded as a signal.
    if (e && !gHandling.exchange(true)) {
        const std::string description = describe(e);
        CrashHandler::uninstall();
        void* frames[kMaxFrames];
        const int count = backtrace(frames, kMaxFrames);
        writeRecord(description.c_str(), false, frames, count);
    }
    std::abort();
}

long utcOffsetNow() {
    const auto now = std::chrono::system_clock::now();
    const auto f = DeviceCalendar::fields(now);
    std::tm tm{};
    tm.tm_year = f.year - 1900;
    tm.tm_mon = f.month - 1;
    tm.tm_mday = f.day;
    tm.tm_hour = f.hour;
    tm.tm_min = f.minute;
    tm.tm_sec = f.second;
    const long long local = static_cast<long long>(timegm(&tm));
    const long long utc = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    // Both are whole seconds of the same instant (the fields drop its fraction, so does utc).
    return static_cast<long>(local - utc);
}

int openCrashFile(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

void ensureAltStack() {
    // A stack overflow leaves no room on the faulting stack for the handler.
    stack_t current{};
    if (sigaltstack(nullptr, &current) != 0 || !(current.ss_flags & SS_DISABLE)) return;
    static char* area = new char[64 * 1024];
    stack_t alt{};
    alt.ss_sp = area;
    alt.ss_size = 64 * 1024;
    sigaltstack(&alt, nullptr);
}

} // namespace

void CrashHandler::install(const std::string& crashFilePath) {
    if (gInstalled.exchange(true)) return;
    gHandling = false;
    gUtcOffset = utcOffsetNow();
    reopen(crashFilePath);
    if (gPipe[0] < 0 && pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) gPipe[0] = gPipe[1] = -1;
    // The first backtrace() loads the unwinder, which allocates: do it now, not in a handler.
    void* warm[2];
    backtrace(warm, 2);
    ensureAltStack();

    struct sigaction action {};
    action.sa_sigaction = onSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &action, &gPrevious[i]);
    ::signal(SIGPIPE, SIG_IGN);
    gPreviousTerminate = std::set_terminate(onTerminate);
}

void CrashHandler::uninstall() {
    // Async-signal-safe: sigaction and set_terminate only.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    for (int sig : kSignals) sigaction(sig, &dfl, nullptr);
    std::set_terminate(gPreviousTerminate);
}

void CrashHandler::reopen(const std::string& crashFilePath) {
    const int fd = openCrashFile(crashFilePath);
    const int old = gFd.exchange(fd);
    if (old >= 0) ::close(old);
    gPath = crashFilePath;
}

bool CrashHandler::isInstalled() { return gInstalled.load(); }

void CrashHandler::restore() {
    if (!gInstalled.exchange(false)) return;
    for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &gPrevious[i], nullptr);
    std::set_terminate(gPreviousTerminate);
    const int old = gFd.exchange(-1);
    if (old >= 0) ::close(old);
    gHandling = false;
    std::error_code ec;
    if (!gPath.empty() && std::filesystem::is_regular_file(gPath, ec) && std::filesystem::file_size(gPath, ec) == 0)
        std::filesystem::remove(gPath, ec);
    gPath.clear();
}
