#include "tests/support/BundlePictures.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Image.h"
#include "platform/foundation/Sandbox.h"

namespace lanyu::testing {

void addBundlePictures(const std::vector<BundlePicture>& pictures) {
    namespace fs = std::filesystem;
    const fs::path real = foundation::Bundle::main()->bundlePath();
    const fs::path root = foundation::Sandbox::tmp() / "bundle-pictures";
    // Skipped when the bundle already is this folder: linking it to itself would fail on names
    // that exist.
    if (real != root) {
        // The real resources stay reachable through links, so the strings tables still read.
        fs::create_directories(root / "images");
        for (const auto& entry : fs::directory_iterator(real))
            if (entry.path().filename() != "images") fs::create_symlink(entry.path(), root / entry.path().filename());
        if (fs::is_directory(real / "images"))
            for (const auto& entry : fs::directory_iterator(real / "images"))
                fs::create_symlink(entry.path(), root / "images" / entry.path().filename());
    }
    for (const auto& p : pictures) {
        const foundation::Image picture(
            p.width, p.height, std::vector<std::uint8_t>(static_cast<std::size_t>(p.width) * p.height * 4, 128));
        const auto png = picture.encodePNG();
        const fs::path file = root / "images" / p.name;
        // The name may be a link to a real picture, and opening it for writing would overwrite
        // that picture through the link.
        fs::remove(file);
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        ASSERT_TRUE(out.good()) << "cannot write " << file;
    }
    foundation::Bundle::setResourcesRoot(root);
}

} // namespace lanyu::testing
