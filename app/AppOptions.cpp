#include "app/AppOptions.h"

AppOptions AppOptions::parse(const std::vector<std::string>& args) {
    AppOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                o.error = a + " needs a value";
                return;
            }
            into = args[++i];
        };
        if (a == "--home") value(o.home);
        else if (a == "--config") value(o.config);
        else if (a == "--host") value(o.host);
        else if (a == "--resources") value(o.resources);
        else if (a == "--script") value(o.script);
        else if (a == "--sample") o.sample = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else o.error = "unknown option " + a;
        if (!o.error.empty()) break;
    }
    if (o.error.empty() && !o.host.empty() && o.host.find(':') == std::string::npos)
        o.error = "--host wants HOST:PORT";
    return o;
}

std::string AppOptions::usage() {
    return "usage: lanyu [--home DIR] [--config FILE] [--host HOST:PORT] [--resources DIR]\n"
           "             [--script FILE] [--sample]\n"
           "Commands (from the script, or typed at the terminal): screen, tap TEXT, type FIELD TEXT,\n"
           "clear FIELD, return, select TEXT | select SECTION ROW, alert TITLE|INDEX, back,\n"
           "swipe DIRECTION [TEXT], link TEXT, wait SECONDS, quit.\n";
}
