/*
 * Keeps one factory for the whole process; set() must run before the make() it is to affect.
 */
#include "app/AppDelegateFactory.h"

#include "app/EmptyAppDelegate.h"
#include "platform/testing/SampleAppDelegate.h"

namespace {
AppDelegateFactory::Factory& factory() {
    // Built on first use, so static-initialization order does not matter.
    static AppDelegateFactory::Factory f;
    return f;
}
} // namespace

void AppDelegateFactory::set(Factory f) { factory() = std::move(f); }

std::shared_ptr<ui::ApplicationDelegate> AppDelegateFactory::make(const AppOptions& options) {
    if (options.sample) return std::make_shared<ui::testing::SampleAppDelegate>();
    if (factory()) return factory()(options);
    return std::make_shared<EmptyAppDelegate>();
}
