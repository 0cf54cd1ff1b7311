/*
 * Passes each blocking registration to a temporary RegistAccess and returns its Register.
 */
#include "classes/account/register/RegisterService.h"

#include "classes/account/register/RegistAccess.h"

Register RegisterService::regist(const RegisterArguments& arguments) { return RegistAccess().regist(arguments); }
