#pragma once
// The entry of the blocking registration (background threads only); failures pass through.
#include "classes/account/register/Register.h"
#include "classes/account/register/RegisterArguments.h"

class RegisterService {
public:
    Register regist(const RegisterArguments& arguments);
};
