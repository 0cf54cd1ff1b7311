#pragma once
// How many pictures Image::named has looked up so far. Each lookup probes the bundle's files
// afresh, so what a screen costs in file probes shows in it (for tests).
#include <cstddef>

namespace foundation {
std::size_t imageNamedLookups();
} // namespace foundation
