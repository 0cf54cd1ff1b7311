#pragma once
// Libraries with process-wide state (sandbox, singletons, fake host) register a hook here so
// that each test starts from a clean device.
#include <functional>
#include <utility>
#include <vector>

namespace lanyu::testing {
enum class HookTime { BeforeTest, AfterTest };
void addHook(HookTime when, std::function<void()> fn);
// A hook of a shared support library: runs before every hook added with addHook, whatever
// the order the libraries were linked in.
void addBaseHook(HookTime when, std::function<void()> fn);
void runHooks(HookTime when);
} // namespace lanyu::testing
