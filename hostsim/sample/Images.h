#pragma once
// Pictures for the cached image views and the advertisement strip: PNG pictures, an HTML page
// where a picture was expected, a missing picture (404) and a picture answered late.
#include <cstdint>
#include <string>

namespace hostsim {
class FakeHost;
// A PNG picture of one colour, as the host serves its sample pictures.
std::string solidPng(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b);
inline constexpr const char* kImagesBanner1Path = "images/banner1.png"; // 64 x 24
inline constexpr const char* kImagesBanner2Path = "images/banner2.png"; // 32 x 16
inline constexpr const char* kImagesBanner3Path = "images/banner3.png"; // 16 x 16
inline constexpr const char* kImagesHtmlPath = "images/notapicture.png";
inline constexpr const char* kImagesMissingPath = "images/missing.png";
inline constexpr const char* kImagesSlowPath = "images/slow.png"; // banner2's picture, 1 s late
void installImages(FakeHost& host);
} // namespace hostsim
