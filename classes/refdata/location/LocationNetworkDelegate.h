#pragma once
// Hears the outcome of LocationNetwork's locating, on the main thread.
#include <memory>

#include "platform/device/Location.h"

class LocationInfo;

class LocationNetworkDelegate {
public:
    virtual ~LocationNetworkDelegate() = default;
    // The shared user position, just updated. The service stops locating after this call.
    virtual void locationSuccess(const std::shared_ptr<LocationInfo>&) {}
    virtual void locationFail(const device::LocationError&) {}
    // A delegate that only wants failures answers false: fixes then update the shared
    // position without a call, and locating goes on.
    virtual bool respondsToLocationSuccess() const { return true; }
};
