#pragma once
#include <string>

namespace foundation {
// A random (version 4) UUID in upper case, e.g. "1F0E3C9A-8B2D-4E5F-9A1B-2C3D4E5F6A7B".
std::string uuidString();
} // namespace foundation
