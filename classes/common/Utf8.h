#pragma once
// UTF-8 checks shared by the ciphers and the URL text operations: the platform reads deciphered
// bytes as UTF-8 and gives nothing when they are not.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

bool isValidUtf8(std::string_view bytes);
// The text split into its characters (code points), each as its UTF-8 bytes. Bytes of an
// invalid sequence stand alone.
std::vector<std::string> utf8Characters(std::string_view text);
// The same split as views into `text`, which must outlive them: nothing is copied.
std::vector<std::string_view> utf8CharacterViews(std::string_view text);
// The code point of the character that starts `text`: none when the text is empty or starts
// with a byte that begins no valid sequence.
std::optional<char32_t> utf8CodePoint(std::string_view text);
