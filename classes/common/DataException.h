#pragma once
// The base of reply-data failures; declared, not raised as such.
#include "classes/common/NamedException.h"

class DataException : public NamedException {
public:
    using NamedException::NamedException;
};
