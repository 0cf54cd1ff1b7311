#pragma once
// Declared for damaged bundled resources; not raised.
#include "classes/common/NamedException.h"

class ResourceIntegrityException : public NamedException {
public:
    using NamedException::NamedException;
};
