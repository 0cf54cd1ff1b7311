#pragma once
// The general pasteboard: one text shared by every application on the device. Tests and the
// program read it back to see what was copied.
#include <string>

namespace device {

class Pasteboard {
public:
    static void setString(const std::string& text);
    static std::string string(); // "" when nothing was copied
    static void reset();
};

} // namespace device
