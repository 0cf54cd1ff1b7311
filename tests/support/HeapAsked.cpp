#include "tests/support/HeapAsked.h"

#include <cstdlib>
#include <new>

namespace {

// The count of the measure running on this thread; other threads are not counted.
thread_local std::size_t* heapAsked = nullptr;

void* allocate(std::size_t n) {
    if (heapAsked) *heapAsked += n;
    return std::malloc(n ? n : 1);
}

} // namespace

void* operator new(std::size_t n) {
    if (void* p = allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace lanyu::testing {

std::size_t heapAskedBy(const std::function<void()>& work) {
    // Restored however the work ends: a throw must not leave the thread counting into this
    // ended frame. The measure around it still gets what the work asked.
    struct Measure {
        std::size_t asked = 0;
        std::size_t* outer = heapAsked;
        Measure() { heapAsked = &asked; }
        ~Measure() {
            heapAsked = outer;
            if (outer) *outer += asked;
        }
        Measure(const Measure&) = delete;
        Measure& operator=(const Measure&) = delete;
    } measure;
    work();
    return measure.asked;
}

} // namespace lanyu::testing
