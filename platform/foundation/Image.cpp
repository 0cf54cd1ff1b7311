#include "platform/foundation/Image.h"
#include "platform/foundation/ImageLookups.h"

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <optional>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Bundle.h"

namespace foundation {

namespace {

constexpr std::size_t kMaxPixels = 64u * 1024 * 1024; // refuse absurd headers, not real pictures

// Where a picture is shown, in pixels: 0 when unknown (nothing is reduced).
struct Box {
    std::size_t width = 0;
    std::size_t height = 0;
};

std::size_t ceilDiv(std::size_t a, std::size_t b) { return (a + b - 1) / b; }

// Whether a picture of w x h is at least twice the box both ways, so that it may shrink and
// still cover it.
bool coversTwice(std::size_t w, std::size_t h, Box box) {
    return box.width && box.height && w / box.width >= 2 && h / box.height >= 2;
}

// The whole factor a picture of w x h (within kMaxPixels) shrinks by: as much as still covers
// the box, and at least enough to come within Image::kMostDecodedPixels; 1 when none.
std::size_t reductionFor(std::size_t w, std::size_t h, Box box) {
    std::size_t k = coversTwice(w, h, box) ? std::min(w / box.width, h / box.height) : 1;
    while (ceilDiv(w, k) * ceilDiv(h, k) > Image::kMostDecodedPixels) ++k;
    return k;
}

// Averages each k x k block of RGBA pixels into one; the rows come one at a time, so a
// picture read row by row never needs its whole size.
class BoxReducer {
public:
    BoxReducer(std::size_t width, std::size_t height, std::size_t k)
        : width_(width), k_(k), outWidth_((width + k - 1) / k), outHeight_((height + k - 1) / k),
          sums_(outWidth_ * 4), counts_(outWidth_) {
        pixels_.reserve(outWidth_ * outHeight_ * 4);
    }
    void addRow(const std::uint8_t* rgba) {
        for (std::size_t x = 0; x < width_; ++x) {
            const std::size_t o = x / k_;
            for (std::size_t c = 0; c < 4; ++c) sums_[o * 4 + c] += rgba[x * 4 + c];
            ++counts_[o];
        }
        if (++rows_ == k_) flush();
    }
    Image finish() {
        if (rows_) flush();
        return Image(static_cast<int>(outWidth_), static_cast<int>(outHeight_), std::move(pixels_));
    }

private:
    void flush() {
        for (std::size_t o = 0; o < outWidth_; ++o)
            for (std::size_t c = 0; c < 4; ++c)
                pixels_.push_back(static_cast<std::uint8_t>(sums_[o * 4 + c] / counts_[o]));
        std::fill(sums_.begin(), sums_.end(), 0);
        std::fill(counts_.begin(), counts_.end(), 0);
        rows_ = 0;
    }

    std::size_t width_, k_, outWidth_, outHeight_;
    std::vector<std::uint64_t> sums_;
    std::vector<std::uint64_t> counts_;
    std::vector<std::uint8_t> pixels_;
    std::size_t rows_ = 0;
};

Image reduced(const Image& whole, std::size_t k) {
    if (k < 2 || whole.isEmpty()) return whole;
    const auto w = static_cast<std::size_t>(whole.width());
    BoxReducer reducer(w, static_cast<std::size_t>(whole.height()), k);
    for (int y = 0; y < whole.height(); ++y) reducer.addRow(whole.pixels().data() + static_cast<std::size_t>(y) * w * 4);
    return reducer.finish();
}

bool isPng(const std::uint8_t* p, std::size_t n) {
    static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return n >= 8 && std::memcmp(p, sig, 8) == 0;
}
bool isJpeg(const std::uint8_t* p, std::size_t n) {
    return n >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF;
}

std::optional<Image> decodePng(const std::uint8_t* data, std::size_t size) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, data, size)) return std::nullopt;
    img.format = PNG_FORMAT_RGBA;
    if (img.width == 0 || img.height == 0 ||
        static_cast<std::size_t>(img.width) * img.height > Image::kMostDecodedPixels) {
        png_image_free(&img);
        return std::nullopt;
    }
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&img);
        return std::nullopt;
    }
    return Image(static_cast<int>(img.width), static_cast<int>(img.height), std::move(pixels));
}

struct PngSource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
};
void pngRead(png_structp png, png_bytep out, png_size_t n) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (n > source->size - source->at) png_error(png, "cut");
    std::memcpy(out, source->data + source->at, n);
    source->at += n;
}
[[noreturn]] void pngFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngQuiet(png_structp, png_const_charp) {}

enum class PngRows { Refused, Whole, Reduced };

// Reads a picture to be reduced row by row into `reducer`, made here for its size. A picture
// not to be reduced, or an interlaced one (its rows come in passes), is left to the whole read
// (Whole). No C++ object with a destructor lives in this function: the row and the reducer
// are the caller's.
PngRows readPngReduced(const std::uint8_t* data, std::size_t size, Box box, std::vector<std::uint8_t>& row,
                       std::optional<BoxReducer>& reducer) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngQuiet);
    if (!png) return PngRows::Refused;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return PngRows::Refused;
    }
    PngSource source{data, size, 0};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return PngRows::Refused;
    }
    png_set_read_fn(png, &source, pngRead);
    png_read_info(png, info);
    const std::size_t w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (w == 0 || h == 0 || w * h > kMaxPixels) {
        png_destroy_read_struct(&png, &info, nullptr);
        return PngRows::Refused;
    }
    const std::size_t k = reductionFor(w, h, box);
    if (k < 2 || png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
        png_destroy_read_struct(&png, &info, nullptr);
        // An interlaced picture's rows come in passes, so it is read whole: only one within
        // the bound of a decoded picture is.
        return k < 2 || w * h <= Image::kMostDecodedPixels ? PngRows::Whole : PngRows::Refused;
    }
    png_set_expand(png); // palette, small grey and a transparent colour to 8-bit channels and alpha
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != w * 4) {
        png_destroy_read_struct(&png, &info, nullptr);
        return PngRows::Refused;
    }
    row.resize(w * 4);
    reducer.emplace(w, h, k);
    for (std::size_t y = 0; y < h; ++y) {
        png_read_row(png, row.data(), nullptr);
        reducer->addRow(row.data());
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return PngRows::Reduced;
}

std::optional<Image> decodePngForBox(const std::uint8_t* data, std::size_t size, Box box) {
    std::vector<std::uint8_t> row;
    std::optional<BoxReducer> reducer;
    switch (readPngReduced(data, size, box, row, reducer)) {
    case PngRows::Refused: return std::nullopt;
    case PngRows::Reduced: return reducer->finish();
    case PngRows::Whole: break;
    }
    auto whole = decodePng(data, size);
    if (!whole) return std::nullopt;
    return reduced(*whole, reductionFor(static_cast<std::size_t>(whole->width()),
                                        static_cast<std::size_t>(whole->height()), box));
}

// libjpeg reports errors by calling error_exit, which must not return: jump back out.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};
[[noreturn]] void jpegErrorExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}
// Warnings stay quiet, except that the picture's data ends (at the end of the bytes, or at a
// marker) before the picture does: libjpeg would make up the rest, so a few hundred bytes whose
// header claims millions of pixels would cost seconds and hundreds of megabytes. A cut picture
// is refused, as a cut PNG is.
void jpegWarning(j_common_ptr cinfo, int level) {
    const int code = cinfo->err->msg_code;
    if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) jpegErrorExit(cinfo);
}

// No C++ object with a destructor lives between setjmp and a longjmp in these two functions:
// the buffers are owned by the callers. Without `rgb` only the header is read: `width` and
// `height` are then the size it gives, however large.
bool decodeJpegInto(const std::uint8_t* data, std::size_t size, Box box, std::vector<std::uint8_t>* rgb,
                    int& width, int& height) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegWarning;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    // The size is judged from the header, before decoding starts: a progressive picture gets
    // buffers for its whole claimed size at the start.
    const bool header = jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK && cinfo.image_width > 0 && cinfo.image_height > 0;
    const bool headerOnly = header && !rgb;
    if (headerOnly) {
        width = static_cast<int>(cinfo.image_width);
        height = static_cast<int>(cinfo.image_height);
    }
    if (!header || headerOnly || static_cast<std::size_t>(cinfo.image_width) * cinfo.image_height > kMaxPixels) {
        jpeg_destroy_decompress(&cinfo);
        return headerOnly;
    }
    cinfo.out_color_space = JCS_RGB;
    // Reduced in eighths while decoding: to the least that still covers the box, and within the
    // bound of a decoded picture (an eighth of kMaxPixels always is).
    const std::size_t iw = cinfo.image_width, ih = cinfo.image_height;
    if (reductionFor(iw, ih, box) >= 2) {
        auto side = [](std::size_t s, unsigned n) { return ceilDiv(s * n, 8); };
        unsigned n = 8;
        if (coversTwice(iw, ih, box))
            for (n = 1; n < 8 && !(side(iw, n) >= box.width && side(ih, n) >= box.height);) ++n;
        while (n > 1 && side(iw, n) * side(ih, n) > Image::kMostDecodedPixels) --n;
        cinfo.scale_denom = 8;
        cinfo.scale_num = n;
    }
    jpeg_start_decompress(&cinfo);
    std::size_t w = cinfo.output_width, h = cinfo.output_height;
    if (w == 0 || h == 0 || w * h > Image::kMostDecodedPixels || cinfo.output_components != 3) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Room for the RGBA the caller widens the rows to in place; the rows are added one by one,
    // so a picture refused half-way has touched no more than it read.
    rgb->reserve(w * h * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        rgb->resize((static_cast<std::size_t>(cinfo.output_scanline) + 1) * w * 3);
        JSAMPROW row = rgb->data() + static_cast<std::size_t>(cinfo.output_scanline) * w * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// The size in a PNG's first chunk, which must be its header ("IHDR": width and height as
// 4-byte big-endian numbers).
std::optional<Size> pngHeaderSize(const std::uint8_t* p, std::size_t n) {
    if (n < 24 || std::memcmp(p + 12, "IHDR", 4) != 0) return std::nullopt;
    auto number = [&](std::size_t at) {
        return std::uint32_t{p[at]} << 24 | std::uint32_t{p[at + 1]} << 16 | std::uint32_t{p[at + 2]} << 8 | p[at + 3];
    };
    const std::uint32_t w = number(16), h = number(20);
    if (w == 0 || h == 0) return std::nullopt;
    return Size{double(w), double(h)};
}

bool encodeJpegFrom(const std::vector<std::uint8_t>& rgb, int width, int height, int quality,
                    unsigned char*& out, unsigned long& outSize) {
    jpeg_compress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegWarning;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + static_cast<std::size_t>(cinfo.next_scanline) * width * 3);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

std::optional<Image> decodeJpeg(const std::uint8_t* data, std::size_t size, Box box) {
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
    if (!decodeJpegInto(data, size, box, &pixels, w, h)) return std::nullopt;
    // RGB widened to RGBA in the same buffer, from the last pixel back: a pixel's new place
    // never lies before its old one, so no pixel is overwritten before it is read.
    const std::size_t n = static_cast<std::size_t>(w) * h;
    pixels.resize(n * 4);
    for (std::size_t i = n; i-- > 0;) {
        pixels[i * 4 + 3] = 0xFF;
        pixels[i * 4 + 2] = pixels[i * 3 + 2];
        pixels[i * 4 + 1] = pixels[i * 3 + 1];
        pixels[i * 4] = pixels[i * 3];
    }
    return Image(w, h, std::move(pixels));
}

std::optional<Image> decodeBytes(const std::uint8_t* p, std::size_t n, Box box) {
    if (isPng(p, n)) return decodePngForBox(p, n, box);
    if (isJpeg(p, n)) return decodeJpeg(p, n, box);
    return std::nullopt;
}

} // namespace

Image::Image(int width, int height, std::vector<std::uint8_t> rgba, std::string name)
    : width_(width), height_(height), rgba_(std::move(rgba)), name_(std::move(name)) {
    // A pixel buffer that does not match the size would be read past its end when encoding.
    if (width_ <= 0 || height_ <= 0 ||
        rgba_.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4) {
        width_ = height_ = 0;
        rgba_.clear();
    }
}

std::optional<Image> Image::decode(const std::vector<std::uint8_t>& bytes) {
    return decodeBytes(bytes.data(), bytes.size(), {});
}

std::optional<Image> Image::decode(const std::string& bytes) {
    return decodeBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), {});
}

std::optional<Image> Image::decodeForBox(const std::string& bytes, int width, int height) {
    const Box box{static_cast<std::size_t>(std::max(0, width)), static_cast<std::size_t>(std::max(0, height))};
    return decodeBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), box);
}

std::optional<Size> Image::encodedSize(const std::string& bytes) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (isPng(p, bytes.size())) return pngHeaderSize(p, bytes.size());
    int w = 0, h = 0;
    if (isJpeg(p, bytes.size()) && decodeJpegInto(p, bytes.size(), {}, nullptr, w, h)) return Size{double(w), double(h)};
    return std::nullopt;
}

std::optional<Image> Image::fromFile(const std::string& path) {
    auto text = AtomicFile::read(path);
    if (!text) return std::nullopt;
    return decode(*text);
}

Image Image::stretchable(int leftCapWidth, int topCapHeight) const {
    return stretchable(CapInsets{.top = double(topCapHeight), .left = double(leftCapWidth)});
}

Image Image::stretchable(CapInsets caps) const {
    Image out = *this;
    out.caps_ = {std::max(0.0, caps.top), std::max(0.0, caps.left), std::max(0.0, caps.bottom),
                 std::max(0.0, caps.right)};
    return out;
}

namespace {
std::atomic<std::size_t> namedLookupCount{0};
} // namespace

std::size_t imageNamedLookups() { return namedLookupCount.load(std::memory_order_relaxed); }

Image Image::named(const std::string& name) {
    if (name.empty()) return Image();
    namedLookupCount.fetch_add(1, std::memory_order_relaxed);
    auto bundle = Bundle::main();
    std::vector<std::string> candidates;
    bool hasExt = name.size() > 4 && (name.ends_with(".png") || name.ends_with(".jpg") ||
                                      name.ends_with(".PNG") || name.ends_with(".JPG") ||
                                      name.ends_with(".jpeg"));
    for (const std::string dir : {"", "images/"}) {
        if (hasExt) {
            candidates.push_back(dir + name);
        } else {
            for (const char* suffix : {".png", "@2x.png", "@3x.png", ".jpg"})
                candidates.push_back(dir + name + suffix);
        }
    }
    for (const auto& c : candidates) {
        std::string path = bundle->pathForResource(c, "");
        if (path.empty()) continue;
        if (auto img = fromFile(path)) {
            img->name_ = name;
            return *img;
        }
    }
    Image missing;
    missing.name_ = name;
    return missing;
}

std::vector<std::uint8_t> Image::encodePNG() const {
    if (isEmpty()) return {};
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(width_);
    img.height = static_cast<png_uint_32>(height_);
    img.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&img, nullptr, &size, 0, rgba_.data(), 0, nullptr)) return {};
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&img, out.data(), &size, 0, rgba_.data(), 0, nullptr)) return {};
    out.resize(size);
    return out;
}

std::vector<std::uint8_t> Image::encodeJPEG(double quality) const {
    if (isEmpty()) return {};
    // JPEG has no alpha: pixels are flattened onto white, as the platform does.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width_) * height_ * 3);
    for (std::size_t i = 0, n = static_cast<std::size_t>(width_) * height_; i < n; ++i) {
        unsigned a = rgba_[i * 4 + 3];
        for (int c = 0; c < 3; ++c)
            rgb[i * 3 + c] = static_cast<std::uint8_t>((rgba_[i * 4 + c] * a + 255 * (255 - a)) / 255);
    }
    if (!(quality >= 0.0)) quality = 0.0; // NaN too
    if (quality > 1.0) quality = 1.0;
    int q = static_cast<int>(quality * 100.0 + 0.5);
    if (q < 1) q = 1;
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    std::vector<std::uint8_t> out;
    if (encodeJpegFrom(rgb, width_, height_, q, buf, size)) out.assign(buf, buf + size);
    std::free(buf);
    return out;
}

} // namespace foundation
