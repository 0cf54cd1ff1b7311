#pragma once
// The service layer of the older, blocking personal-information change: a new access object per
// call; its exceptions pass through.
#include "classes/account/info/ChangPersonInfoAccess.h"

class ChangPersonInfoService {
public:
    void changPersonInfo(const ChangInfoArguments& args) { ChangPersonInfoAccess().changPersonInfo(args); }
};
