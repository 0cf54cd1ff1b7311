// The client's start-up as the tests see it: every test executable that links the client gets
// this file (its symbol below is forced into the link), so each test starts with the test
// deployment values, the providers start-up registers, and the client's shared state reset.
#include "classes/shell/ClientProviders.h"
#include "tests/support/HttpTestSupport.h"
#include "tests/support/MonitorTestSupport.h"
#include "tests/support/ScreenHost.h"
#include "tests/support/TestDeployment.h"
#include "tests/support/TestHooks.h"

extern "C" const bool lanyu_client_test_support = [] {
    using lanyu::testing::addBaseHook;
    using lanyu::testing::HookTime;
    addBaseHook(HookTime::BeforeTest, testdeploy::install);
    addBaseHook(HookTime::BeforeTest, registerClientProviders);
    addBaseHook(HookTime::BeforeTest, lanyu::testing::resetScreens);
    addBaseHook(HookTime::BeforeTest, httptest::resetClient);
    addBaseHook(HookTime::AfterTest, lanyu::testing::resetScreens);
    addBaseHook(HookTime::AfterTest, monitortest::resetMonitor);
    return true;
}();
