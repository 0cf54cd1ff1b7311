#pragma once
// A decoded picture: width x height RGBA pixels. Pictures come from the bundle by name or from
// bytes (PNG, JPEG). A missing picture is an empty Image, never an error.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/EdgeInsets.h"

namespace foundation {

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

// The edges of a stretched picture that keep their size, in points.
using CapInsets = EdgeInsets;

class Image {
public:
    Image() = default;
    Image(int width, int height, std::vector<std::uint8_t> rgba, std::string name = {});

    // The most pixels a decoded picture has (16 MiB of RGBA, more than a phone's screen shows):
    // a picture beyond it is reduced while it is decoded (JPEG in eighths, PNG by whole
    // factors, row by row), so that its pixels are the one large buffer it costs. A picture
    // claiming more than 64 Mi pixels, or an interlaced PNG beyond this bound (its rows come in
    // passes, so it is read whole), is refused.
    static constexpr std::size_t kMostDecodedPixels = std::size_t{4} << 20;

    // Empty optional for bytes that are not a PNG or JPEG picture.
    static std::optional<Image> decode(const std::vector<std::uint8_t>& bytes);
    static std::optional<Image> decode(const std::string& bytes);
    // The same for a picture shown in a box of `width` x `height` pixels: one at least twice
    // the box both ways is reduced while it is decoded, to a size that still covers the box,
    // so a huge picture costs what the box needs. A box of 0 reduces only to the bound above.
    static std::optional<Image> decodeForBox(const std::string& bytes, int width, int height);
    // The width and height the picture's header gives, as encoded (before any reduction for a
    // box), without decoding it; nothing for bytes that are not a PNG or JPEG picture or whose
    // header cannot be read.
    static std::optional<Size> encodedSize(const std::string& bytes);
    // From the bundle's images ("name", "name.png", "name@2x.png", "images/..."); the name is
    // kept even when no file exists, so code and tests can see which picture was meant.
    static Image named(const std::string& name);
    static std::optional<Image> fromFile(const std::string& path);

    std::vector<std::uint8_t> encodePNG() const;             // empty for an empty image
    std::vector<std::uint8_t> encodeJPEG(double quality) const; // quality 0..1

    bool isEmpty() const { return width_ == 0 || height_ == 0; }
    Size size() const { return {double(width_), double(height_)}; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return rgba_; }
    const std::string& name() const { return name_; }

    // The same picture drawn stretched by its middle: the left `leftCapWidth` and top
    // `topCapHeight` points keep their size (0: that direction stretches whole). Headless, the
    // caps are recorded, not drawn.
    Image stretchable(int leftCapWidth, int topCapHeight) const;
    // The same with all four edges given (negative values count as 0).
    Image stretchable(CapInsets caps) const;
    int leftCapWidth() const { return static_cast<int>(caps_.left); }
    int topCapHeight() const { return static_cast<int>(caps_.top); }
    const CapInsets& capInsets() const { return caps_; }

    bool operator==(const Image&) const = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> rgba_;
    std::string name_;
    CapInsets caps_;
};

} // namespace foundation
