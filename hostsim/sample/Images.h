#pragma once
// Pictures for the cached image views and the advertisement strip: PNG pictures, an HTML page
// where a picture was expected, a missing picture (404) and a picture answered late.
namespace hostsim {
class FakeHost;
inline constexpr const char* kImagesBanner1Path = "images/banner1.png"; // 64 x 24
inline constexpr const char* kImagesBanner2Path = "images/banner2.png"; // 32 x 16
inline constexpr const char* kImagesBanner3Path = "images/banner3.png"; // 16 x 16
inline constexpr const char* kImagesHtmlPath = "images/notapicture.png";
inline constexpr const char* kImagesMissingPath = "images/missing.png";
inline constexpr const char* kImagesSlowPath = "images/slow.png"; // banner2's picture, 1 s late
void installImages(FakeHost& host);
} // namespace hostsim
