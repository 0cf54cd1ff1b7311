#pragma once
// Libraries with process-wide state (sandbox, singletons, fake host) register a hook here so
// that each test starts from a clean device.
#include <functional>
#include <utility>
#include <vector>

namespace lanyu::testing {
enum class HookTime { BeforeTest, AfterTest };
void addHook(HookTime when, std::function<void()> fn);
void runHooks(HookTime when);
} // namespace lanyu::testing
