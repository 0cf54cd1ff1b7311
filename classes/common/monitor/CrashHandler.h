#pragma once
// Crash capture for the monitor centre. A fault may strike inside the allocator or while
// another thread holds the log store, so the handlers touch neither: the crash file is opened
// when they are installed, and a record ("[time][Crash: frame]", one stack frame per line, an
// empty line) is written with async-signal-safe calls only. The handler then restores the
// default actions and raises the signal again, so a second fault ends the process at once.
// Uncaught C++ exceptions arrive through the terminate handler and are recorded the same way
// with the exception's text as the title. SIGPIPE is ignored for the whole process: a peer
// that closed its socket is no crash.
#include <string>

class CrashHandler {
public:
    // Opens (creating it and its folder) the crash file and installs the handlers for SIGABRT,
    // SIGBUS, SIGFPE, SIGILL and SIGSEGV and for std::terminate.
    static void install(const std::string& crashFilePath);
    // The five signals back to their default action; the terminate handler removed.
    static void uninstall();
    // Writes later records to this file (after the log folder was removed by an upload).
    static void reopen(const std::string& crashFilePath);
    static bool isInstalled();
    // At the end of a run (and between tests): puts back the actions in force before install()
    // and closes the file, removing it when no crash was written into it.
    static void restore();
};
