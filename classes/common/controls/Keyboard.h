#pragma once
// One small code per kind of input, so that every form asks for the same keyboard, return key
// and secure entry for names, passwords, e-mail addresses, numbers...
#include "platform/ui/TextField.h"

class Keyboard {
public:
    static void setTextField(ui::TextField& field, ui::KeyboardType keyboardType, ui::ReturnKeyType returnKeyType,
                             bool ifPassword);
    // Codes 0 to 16; any other code gives the default keyboard with a Done key.
    static void setTextField(ui::TextField& field, int myKeyboardType);
};
