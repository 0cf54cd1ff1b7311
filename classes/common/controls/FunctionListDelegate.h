#pragma once
// Told which text the user picked on a FunctionListController.
#include <string>

class FunctionListDelegate {
public:
    virtual ~FunctionListDelegate() = default;
    // The chosen text and the caller's field number (`tableIndex`).
    virtual void textFromeIndex(const std::string& /*text*/, int /*tableIndex*/) {}
};
