#pragma once
// The client's process-wide state, as a restarted process would not have it. Every keeper of
// such state (each shared-instance holder, the few hand-made singletons) enrolls at its first
// construction, under the type it keeps, a way to drop it. The client never drops its own
// state this way; the test support does, so that no production class carries a reset of its
// own for tests.
#include <functional>
#include <typeindex>

class ProcessState {
public:
    // `owner`, when given, names the enrollment for withdraw() (a keeper that can end first).
    static void enroll(std::type_index kept, std::function<void()> drop, const void* owner = nullptr);
    static void withdraw(const void* owner);
    // Drops what every keeper of that type keeps (a restarted process's view of it).
    static void drop(std::type_index kept);
};
