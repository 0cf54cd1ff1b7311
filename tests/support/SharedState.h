#pragma once
// The one way a test resets state the client keeps process-wide: it drops what every keeper of
// one type holds, as a restarted process would not have it. No production class carries a
// reset of its own for tests.
#include <typeinfo>

#include "classes/common/ProcessState.h"

namespace lanyu::testing {
template <class T>
void dropShared() {
    ProcessState::drop(typeid(T));
}
} // namespace lanyu::testing
