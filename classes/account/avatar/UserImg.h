#pragma once
// One preset avatar of the host's catalogue: its picture's absolute address, its name (the key
// the host saves for the traveller) and the picture once loaded.
#include <optional>
#include <string>

#include "platform/foundation/Image.h"

struct UserImg {
    std::string imageUrl;
    std::string imageName;
    std::optional<foundation::Image> imageData;
};
