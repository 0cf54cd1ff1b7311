#pragma once
// How the work on outside input grows with its size, measured so that a busy machine does not
// change the answer: the CPU time of the calling thread alone (the time it waits for a CPU is
// not counted), on an input of n and one of 4n built in the same run, the least of seven tries
// of each taken in turn. A scan linear in its size grows about four times; one that reads the
// text again for each part it finds grows towards sixteen.
#include <cstddef>
#include <functional>

namespace lanyu::testing {
// What linear work may grow by from n to 4n: four, with room for caches and allocation (and the
// logarithm of a sorted index).
inline constexpr double kLinearGrowth = 8.0;

// prepare(size) builds the input of that size and returns the work to measure on it, which
// should take the small input a few milliseconds at least, so that the clock's grain is lost.
double growthFromNTo4N(std::size_t n, const std::function<std::function<void()>(std::size_t size)>& prepare);
} // namespace lanyu::testing
