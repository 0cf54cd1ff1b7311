#pragma once
// A reply that cannot be read as the expected JSON; declared, not raised as such (some accessors
// raise a plain NamedException named "JSONException" instead).
#include "classes/common/DataException.h"

class JSONException : public DataException {
public:
    using DataException::DataException;
};
