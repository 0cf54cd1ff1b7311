#pragma once
// The versioned reference-data cache could not be synchronised or updated.
#include "classes/common/NamedException.h"

class CacheException : public NamedException {
public:
    using NamedException::NamedException;
};
