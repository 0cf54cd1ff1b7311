/*
 * Groups the keyboard settings that TextField and TextView each hold by value, with defaults for a
 * plain text input. Both hand keyboardType to Keyboard when editing begins.
 */
#pragma once
// What a text input asks of the keyboard.
namespace ui {

enum class KeyboardType {
    Default, ASCIICapable, NumbersAndPunctuation, URL, NumberPad, PhonePad, NamePhonePad, EmailAddress,
    DecimalPad, WebSearch
};
enum class ReturnKeyType { Default, Go, Join, Next, Route, Search, Send, Done, EmergencyCall };
enum class KeyboardAppearance { Default, Dark, Light };
enum class AutocapitalizationType { None, Words, Sentences, AllCharacters };

struct TextInputTraits {
    KeyboardType keyboardType = KeyboardType::Default;
    ReturnKeyType returnKeyType = ReturnKeyType::Default;
    KeyboardAppearance keyboardAppearance = KeyboardAppearance::Default;
    AutocapitalizationType autocapitalization = AutocapitalizationType::Sentences;
    bool autocorrection = true;
    // TextField::displayText turns the text into dots when this is set; text() still returns the
    // real characters.
    bool secureTextEntry = false;
    bool enablesReturnKeyAutomatically = false;
};

} // namespace ui
