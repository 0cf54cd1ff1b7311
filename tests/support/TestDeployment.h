#pragma once
// Dummy deployment values for the tests (not the bundle's), installed before every test. The
// cipher known-answer vectors were computed under exactly these with the openssl tool.
namespace testdeploy {
inline constexpr const char* kFieldKey = "TestFieldKey012345678901";
inline constexpr const char* kMessageKey = "TestMessageKey0123456789";
inline constexpr const char* kInitVector = "13572468";
inline constexpr const char* kAesKeyWord = "testaesk";
inline constexpr const char* kDeviceHashPrefix = "TestPfx9#";
void install();
} // namespace testdeploy
