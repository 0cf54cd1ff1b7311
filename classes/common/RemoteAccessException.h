#pragma once
// A failed or unusable reply on the synchronous path; the reason is the text to show.
#include "classes/common/NamedException.h"

class RemoteAccessException : public NamedException {
public:
    using NamedException::NamedException;
};
