#pragma once
// The camera, as a test or the program sets it up: what is held before it (a QR code made from
// a text, a picture file, or nothing with a code) is what every frame shows. A running
// scanner takes one frame every kFrameInterval seconds of the clock.
#include <string>

#include "platform/foundation/Image.h"

namespace device {

class Camera {
public:
    static constexpr double kFrameInterval = 0.5;

    // A QR code of the text (its UTF-8 bytes), printed large enough to read.
    static void holdCode(const std::string& text);
    // A picture from a file; false (and nothing changed) when the file is no picture.
    static bool holdPicture(const std::string& path);
    // A plain view with no code in it (the default).
    static void holdNothing();
    static void reset() { holdNothing(); }

    // The picture the camera sees now.
    static foundation::Image frame();
    // A QR code of `text` as a picture (white margin, black modules).
    static foundation::Image codePicture(const std::string& text, int side = 300);
};

} // namespace device
