#pragma once
// A service's argument failed its checks ("非法参数！").
#include "classes/common/NamedException.h"

class InvalidArgumentException : public NamedException {
public:
    using NamedException::NamedException;
};
