#pragma once
#include <string>

#include "platform/net/Settings.h"

namespace net {

// The dotted IPv4 address of the named network interface (the last one listed when it has
// several), or empty text when it has none.
std::string interfaceAddress(const std::string& name = Settings::interfaceName());

} // namespace net
