#pragma once
// Pictures of a known size in the bundle for one test: most of the client's pictures are not
// shipped with the stand-in, so a screen that sizes something by its picture (a stretch cap at
// half its size, say) would only ever see an empty one.
#include <string>
#include <vector>

namespace lanyu::testing {
struct BundlePicture {
    std::string name; // "VA_6.png"
    int width = 0;
    int height = 0;
};
// A bundle made of the real resources plus these plain pictures, in use until the test ends.
void addBundlePictures(const std::vector<BundlePicture>& pictures);
} // namespace lanyu::testing
