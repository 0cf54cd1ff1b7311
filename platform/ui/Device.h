#pragma once
// The device: system version (default "8.0", or LANYU_SYSTEM_VERSION), model, orientation with
// its change notice.
#include <string>

namespace ui {

enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

class Device {
public:
    static constexpr const char* kOrientationDidChangeNotification = "DeviceOrientationDidChangeNotification";

    static std::string systemVersion();
    static double systemVersionNumber(); // "7.1.2" -> 7.1
    static void setSystemVersion(const std::string& v);
    static std::string systemName() { return "PhoneOS"; }
    static std::string model() { return "Phone"; }
    static std::string name();
    static void setName(const std::string& n);
    static DeviceOrientation orientation();
    // Changes the orientation and posts the change notice.
    static void setOrientation(DeviceOrientation o);
    static void reset();
};

} // namespace ui
