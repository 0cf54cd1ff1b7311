#include <array>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Image.h"
#include "platform/foundation/Sandbox.h"

using foundation::Image;
using foundation::CapInsets;

namespace {
Image gradient(int w, int h, std::uint8_t alpha = 255) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 255 / (w - 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / (h - 1));
            p[2] = 128;
            p[3] = alpha;
        }
    return Image(w, h, std::move(px));
}

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The JPEG with the size its frame header (baseline or progressive) claims changed (the data
// stays the picture's own).
std::vector<std::uint8_t> claimingSize(std::vector<std::uint8_t> jpeg, int w, int h) {
    for (std::size_t i = 0; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = static_cast<std::uint8_t>(h >> 8), jpeg[i + 6] = static_cast<std::uint8_t>(h);
            jpeg[i + 7] = static_cast<std::uint8_t>(w >> 8), jpeg[i + 8] = static_cast<std::uint8_t>(w);
            return jpeg;
        }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}
// A picture of one colour, w x h, written row by row (never whole in memory): PNG of the colour
// type given, interlaced or not, or JPEG.
struct Solid {
    int w, h;
    std::uint8_t r, g, b, a;
};

std::string solidPng(const Solid& s, int colorType, bool interlaced) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), n);
        },
        nullptr);
    png_set_IHDR(png, info, s.w, s.h, 8, colorType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<std::uint8_t> pixel;
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY: pixel = {s.r}; break;
    case PNG_COLOR_TYPE_RGB: pixel = {s.r, s.g, s.b}; break;
    default: pixel = {s.r, s.g, s.b, s.a}; break;
    }
    std::vector<std::uint8_t> row;
    for (int x = 0; x < s.w; ++x) row.insert(row.end(), pixel.begin(), pixel.end());
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < s.h; ++y) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string solidJpeg(const Solid& s, bool progressive = false) {
    jpeg_compress_struct c;
    jpeg_error_mgr e;
    c.err = jpeg_std_error(&e);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(s.w);
    c.image_height = static_cast<JDIMENSION>(s.h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    if (progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row;
    for (int x = 0; x < s.w; ++x) row.insert(row.end(), {s.r, s.g, s.b});
    JSAMPROW r = row.data();
    for (int y = 0; y < s.h; ++y) jpeg_write_scanlines(&c, &r, 1);
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    std::free(out);
    return bytes;
}

// An 8 x 8 black picture coded progressively, as libjpeg writes it.
std::vector<std::uint8_t> progressiveJpeg() {
    const std::string bytes = solidJpeg({8, 8, 0, 0, 0, 255}, true);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}
} // namespace

TEST(Image, APictureForABoxIsReducedToWhatCoversTheBoxInItsOwnColours) {
    const Solid wide{1000, 400, 200, 100, 50, 120};
    struct Case {
        const char* what;
        std::string bytes;
        int boxW, boxH;
        int w, h;
        std::array<int, 4> colour;
    };
    const std::array<int, 4> rgb{200, 100, 50, 255}, rgba{200, 100, 50, 120}, grey{200, 200, 200, 255};
    const Case cases[] = {
        {"RGB PNG", solidPng(wide, PNG_COLOR_TYPE_RGB, false), 100, 100, 250, 100, rgb},
        {"RGBA PNG", solidPng(wide, PNG_COLOR_TYPE_RGB_ALPHA, false), 100, 100, 250, 100, rgba},
        {"grey PNG", solidPng(wide, PNG_COLOR_TYPE_GRAY, false), 100, 100, 250, 100, grey},
        {"interlaced PNG", solidPng(wide, PNG_COLOR_TYPE_RGB_ALPHA, true), 100, 100, 250, 100, rgba},
        {"JPEG, in eighths", solidJpeg(wide), 100, 100, 250, 100, rgb},
        {"JPEG, a box it cannot halve", solidJpeg(wide), 600, 300, 1000, 400, rgb},
        {"PNG, a box it cannot halve", solidPng(wide, PNG_COLOR_TYPE_RGB, false), 600, 300, 1000, 400, rgb},
        {"PNG, no box", solidPng(wide, PNG_COLOR_TYPE_RGB, false), 0, 0, 1000, 400, rgb},
        // Large pictures come down to about the box, the PNG read row by row.
        {"large PNG", solidPng({4000, 4000, 200, 100, 50, 255}, PNG_COLOR_TYPE_RGB, false), 640, 300, 667, 667, rgb},
        {"large JPEG", solidJpeg({4000, 4000, 200, 100, 50, 255}), 640, 300, 1000, 1000, rgb},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.what);
        auto picture = Image::decodeForBox(tc.bytes, tc.boxW, tc.boxH);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width(), tc.w);
        EXPECT_EQ(picture->height(), tc.h);
        const auto& px = picture->pixels();
        for (std::size_t i : {std::size_t{0}, px.size() / 2 / 4 * 4, px.size() - 4})
            for (std::size_t c = 0; c < 4; ++c) EXPECT_NEAR(px[i + c], tc.colour[c], 4) << i << " " << c;
    }
    // A damaged picture is refused on the reducing read as on the whole one.
    const std::string png = solidPng(wide, PNG_COLOR_TYPE_RGB, false);
    EXPECT_FALSE(Image::decodeForBox(png.substr(0, png.size() * 2 / 3), 100, 100));
    EXPECT_FALSE(Image::decodeForBox("not a picture", 100, 100));
}

// Pictures of few bytes and many pixels: each is decoded within the bound of a decoded
// picture whatever box it is shown in (none, or one it cannot halve both ways), in its own
// colour; the whole read of an interlaced PNG beyond the bound is refused.
TEST(Image, APictureOfFewBytesAndManyPixelsDecodesWithinTheBound) {
    // Just past the bound, so that the reducing read is fast under the sanitizers too.
    const Solid grey{2100, 2100, 90, 90, 90, 255}, wide{9000, 500, 90, 90, 90, 255};
    const std::array<int, 4> colour{90, 90, 90, 255};
    struct Case {
        const char* what;
        std::string bytes;
        int boxW, boxH;
        bool shown;
    };
    const Case cases[] = {
        {"PNG, no box", solidPng(grey, PNG_COLOR_TYPE_GRAY, false), 0, 0, true},
        {"PNG, a box it cannot halve", solidPng(grey, PNG_COLOR_TYPE_GRAY, false), 1500, 1500, true},
        {"wide PNG, a tall box", solidPng(wide, PNG_COLOR_TYPE_GRAY, false), 640, 1200, true},
        {"wide JPEG, a tall box", solidJpeg(wide), 640, 1200, true},
        {"JPEG, no box", solidJpeg(grey), 0, 0, true},
        {"interlaced PNG beyond the bound", solidPng(grey, PNG_COLOR_TYPE_GRAY, true), 0, 0, false},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.what);
        EXPECT_LT(tc.bytes.size(), std::size_t{1} << 20) << "few bytes";
        const auto picture = Image::decodeForBox(tc.bytes, tc.boxW, tc.boxH);
        ASSERT_EQ(picture.has_value(), tc.shown);
        if (!tc.shown) continue;
        EXPECT_LE(picture->pixels().size() / 4, Image::kMostDecodedPixels);
        EXPECT_GT(picture->pixels().size() / 4, Image::kMostDecodedPixels / 8) << "reduced no more than needed";
        const auto& px = picture->pixels();
        for (std::size_t i : {std::size_t{0}, px.size() / 2 / 4 * 4, px.size() - 4})
            for (std::size_t c = 0; c < 4; ++c) EXPECT_NEAR(px[i + c], colour[c], 4) << i << " " << c;
    }
    // Decoding without a box is bounded the same way.
    const auto whole = Image::decode(solidPng(grey, PNG_COLOR_TYPE_GRAY, false));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->size(), (foundation::Size{1050, 1050}));
}

// The size a picture's header gives, whatever box it is later decoded for: its own, read
// without decoding (even one claiming more than it holds), and nothing for a header that is
// not there.
TEST(Image, TheHeaderGivesThePicturesEncodedSize) {
    using foundation::Size;
    const Solid wide{1000, 400, 200, 100, 50, 120};
    const std::string png = solidPng(wide, PNG_COLOR_TYPE_RGB_ALPHA, true);
    const std::string jpeg = solidJpeg(wide);
    const auto progressive = progressiveJpeg();
    const auto claiming = claimingSize(progressiveJpeg(), 30000, 20000);
    const struct {
        const char* what;
        std::string bytes;
        std::optional<Size> size;
    } cases[] = {
        {"PNG", png, Size{1000, 400}},
        {"PNG, its header only", png.substr(0, 24), Size{1000, 400}},
        {"JPEG", jpeg, Size{1000, 400}},
        {"progressive JPEG", std::string(progressive.begin(), progressive.end()), Size{8, 8}},
        {"JPEG claiming more than it holds", std::string(claiming.begin(), claiming.end()), Size{30000, 20000}},
        {"PNG cut in its header", png.substr(0, 23), std::nullopt},
        {"PNG whose first chunk is no header", png.substr(0, 12) + "IDAT" + png.substr(16), std::nullopt},
        {"PNG of no width", png.substr(0, 16) + std::string(4, '\0') + png.substr(20), std::nullopt},
        {"JPEG cut before its frame", jpeg.substr(0, 20), std::nullopt},
        {"not a picture", "GIF89a", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Image::encodedSize(c.bytes), c.size);
    }
}

TEST(Image, PngRoundTripIsExact) {
    Image img = gradient(17, 9, 77);
    auto bytes = img.encodePNG();
    ASSERT_FALSE(bytes.empty());
    auto back = Image::decode(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels(), img.pixels());
    EXPECT_EQ(back->size(), (foundation::Size{17, 9}));
}

TEST(Image, JpegRoundTripKeepsSizeAndColoursAtAnyQuality) {
    Image img = gradient(32, 16);
    for (double q : {0.0, 0.5, 1.0}) {
        auto bytes = img.encodeJPEG(q);
        ASSERT_FALSE(bytes.empty()) << q;
        auto back = Image::decode(bytes);
        ASSERT_TRUE(back) << q;
        ASSERT_EQ(back->width(), 32);
        ASSERT_EQ(back->height(), 16);
        int worst = 0;
        for (std::size_t i = 0; i < img.pixels().size(); ++i)
            worst = std::max(worst, std::abs(int(back->pixels()[i]) - int(img.pixels()[i])));
        EXPECT_LT(worst, q >= 1.0 ? 16 : 100) << q;
    }
    EXPECT_LT(img.encodeJPEG(0.0).size(), img.encodeJPEG(1.0).size());
}

TEST(Image, NonPicturesAndDamagedPicturesDecodeToNothing) {
    auto png = gradient(8, 8).encodePNG();
    auto jpeg = gradient(8, 8).encodeJPEG(0.8);
    auto bigPng = gradient(64, 64).encodePNG();
    auto bigJpeg = gradient(64, 64).encodeJPEG(0.8);
    std::vector<std::vector<std::uint8_t>> cases = {
        {},
        {'h', 'e', 'l', 'l', 'o'},
        std::vector<std::uint8_t>(png.begin(), png.begin() + 20), // header only
        std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 4),
        // Cut inside the pixel data, as a broken download is.
        std::vector<std::uint8_t>(bigPng.begin(), bigPng.begin() + bigPng.size() * 2 / 3),
        std::vector<std::uint8_t>(bigJpeg.begin(), bigJpeg.begin() + bigJpeg.size() * 2 / 3),
        // A few hundred bytes claiming 60000 x 1000 pixels: libjpeg would make the rest up.
        claimingSize(jpeg, 60000, 1000),
    };
    for (const auto& c : cases) EXPECT_FALSE(Image::decode(c)) << c.size();
}

TEST(Image, AProgressivePictureClaimingBillionsOfPixelsIsRefusedBeforeDecoding) {
    const auto small = progressiveJpeg();
    ASSERT_TRUE(Image::decode(small));
    const auto huge = claimingSize(small, 65284, 65496);
    const double start = threadSeconds();
    EXPECT_FALSE(Image::decode(huge));
    // Decoding would first set up buffers for the whole claimed picture: seconds, gigabytes.
    EXPECT_LT(threadSeconds() - start, 1.0);
}

TEST(Image, MissingNamedImageIsEmptyButNamed) {
    Image img = Image::named("no_such_picture");
    EXPECT_TRUE(img.isEmpty());
    EXPECT_EQ(img.name(), "no_such_picture");
    EXPECT_TRUE(img.encodePNG().empty());
    // Pixels that do not match the size make an empty image, not an overread later.
    EXPECT_TRUE(Image(4, 4, std::vector<std::uint8_t>(10)).isEmpty());
}

TEST(Image, NamedImageComesFromTheBundleImagesFolder) {
    auto root = foundation::Sandbox::tmp() / "bundle";
    std::filesystem::create_directories(root / "images");
    auto png = gradient(3, 2).encodePNG();
    std::ofstream(root / "images" / "pic.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    foundation::Bundle::setResourcesRoot(root);
    for (const char* name : {"pic", "pic.png"}) {
        Image img = Image::named(name);
        EXPECT_EQ(img.size(), (foundation::Size{3, 2})) << name;
        EXPECT_EQ(img.name(), name);
    }
}

// The caps a stretched picture keeps: the two-cap form gives the left and top edges, the full
// form all four; a negative edge counts as 0 and the pixels stay as they were.
TEST(Image, StretchableRecordsItsCaps) {
    const Image picture = gradient(40, 30);
    struct Case {
        const char* what;
        Image stretched;
        CapInsets caps;
    };
    const std::vector<Case> cases = {
        {"two caps", picture.stretchable(20, 15), {.top = 15, .left = 20}},
        {"four caps", picture.stretchable(CapInsets{150, 1, 150, 15}), {150, 1, 150, 15}},
        {"negative edges", picture.stretchable(CapInsets{-1, 2, -3, 4.5}), {0, 2, 0, 4.5}},
        {"two negative caps", picture.stretchable(-4, -2), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.stretched.capInsets(), c.caps);
        EXPECT_EQ(c.stretched.leftCapWidth(), static_cast<int>(c.caps.left));
        EXPECT_EQ(c.stretched.topCapHeight(), static_cast<int>(c.caps.top));
        EXPECT_EQ(c.stretched.pixels(), picture.pixels());
    }
    EXPECT_EQ(picture.capInsets(), CapInsets{}) << "the original stays unstretched";
}
