#include "platform/foundation/Image.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Bundle.h"

namespace foundation {

namespace {

constexpr std::size_t kMaxPixels = 64u * 1024 * 1024; // refuse absurd headers, not real pictures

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
        static_cast<std::size_t>(img.width) * img.height > kMaxPixels) {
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
// the buffers are owned by the callers.
bool decodeJpegInto(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& rgb,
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
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK || cinfo.image_width == 0 || cinfo.image_height == 0 ||
        static_cast<std::size_t>(cinfo.image_width) * cinfo.image_height > kMaxPixels) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    std::size_t w = cinfo.output_width, h = cinfo.output_height;
    if (w == 0 || h == 0 || w * h > kMaxPixels || cinfo.output_components != 3) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Grown row by row: a picture refused half-way has not cost its whole size.
    while (cinfo.output_scanline < cinfo.output_height) {
        rgb.resize((static_cast<std::size_t>(cinfo.output_scanline) + 1) * w * 3);
        JSAMPROW row = rgb.data() + static_cast<std::size_t>(cinfo.output_scanline) * w * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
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

std::optional<Image> decodeJpeg(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> rgb;
    int w = 0, h = 0;
    if (!decodeJpegInto(data, size, rgb, w, h)) return std::nullopt;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0, n = static_cast<std::size_t>(w) * h; i < n; ++i) {
        rgba[i * 4] = rgb[i * 3];
        rgba[i * 4 + 1] = rgb[i * 3 + 1];
        rgba[i * 4 + 2] = rgb[i * 3 + 2];
        rgba[i * 4 + 3] = 0xFF;
    }
    return Image(w, h, std::move(rgba));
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
    if (isPng(bytes.data(), bytes.size())) return decodePng(bytes.data(), bytes.size());
    if (isJpeg(bytes.data(), bytes.size())) return decodeJpeg(bytes.data(), bytes.size());
    return std::nullopt;
}

std::optional<Image> Image::decode(const std::string& bytes) {
    return decode(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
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

Image Image::named(const std::string& name) {
    if (name.empty()) return Image();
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
