#pragma once
#include <string>

// Told the whole reply of a plain URL connection that succeeded; a delegate that does not
// override connectionFinished() simply hears nothing.
class MyNetConnectionDelegate {
public:
    virtual ~MyNetConnectionDelegate() = default;
    virtual void connectionFinished(const std::string& data) { (void)data; }
};
