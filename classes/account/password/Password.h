#pragma once
// The three texts of a password change as one record (kept for callers; the change screen
// reads its fields directly).
#include <string>

struct Password {
    std::string currentPwd;
    std::string aNewPwd;
    std::string affirmPwd;
};
