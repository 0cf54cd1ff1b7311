#pragma once
// The bytes the calling thread asks of operator new while a piece of work runs: what the work
// keeps or copies, which a busy machine does not change. A test program that uses it links
// lanyu_testsupport_heap, which replaces the global operator new and delete of the program.
#include <cstddef>
#include <functional>

namespace lanyu::testing {
std::size_t heapAskedBy(const std::function<void()>& work);
} // namespace lanyu::testing
