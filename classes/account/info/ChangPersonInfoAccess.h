#pragma once
// The older, blocking form of the personal-information change: the same request and the same
// update of the signed-in traveller, waiting on the calling (background) thread. A refusal
// raises "changInfoException" with the host's text; any other failure raises an exception with
// no name and its reason (the network text for a failed transport).
#include "classes/account/info/ChangInfoArguments.h"

class ChangPersonInfoAccess {
public:
    void changPersonInfo(const ChangInfoArguments& args);
};
