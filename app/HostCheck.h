#pragma once
// Whether the fake host answers "GET /hostsim/ping" at HOST:PORT.
#include <string>

class HostCheck {
public:
    static bool ping(const std::string& hostPort, double timeoutSeconds = 3.0);
};
