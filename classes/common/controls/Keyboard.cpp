/*
 * Turns a small integer code into keyboard settings by using it as an index into a table, then
 * applies the row through the four-argument overload, which callers can also use directly.
 */
#include "classes/common/controls/Keyboard.h"

#include <array>

namespace {
struct Row {
    ui::KeyboardType keyboard;
    ui::ReturnKeyType returnKey;
    bool secure;
};
using K = ui::KeyboardType;
using R = ui::ReturnKeyType;
// A row's position is its code, so inserting or reordering rows changes what existing callers get.
// Code 7, for example, is the ASCII keyboard with a Done key and secure entry.
constexpr std::array<Row, 17> kCodes{{
    {K::Default, R::Next, false},
    {K::Default, R::Done, false},
    {K::Default, R::Search, false},
    {K::ASCIICapable, R::Next, false},
    {K::ASCIICapable, R::Done, false},
    {K::ASCIICapable, R::Search, false},
    {K::ASCIICapable, R::Next, true},
    {K::ASCIICapable, R::Done, true},
    {K::EmailAddress, R::Next, false},
    {K::EmailAddress, R::Done, false},
    {K::NamePhonePad, R::Next, false},
    {K::NamePhonePad, R::Done, false},
    {K::NumbersAndPunctuation, R::Next, false},
    {K::NumbersAndPunctuation, R::Done, false},
    {K::NumberPad, R::Done, false},
    {K::DecimalPad, R::Done, false},
    {K::PhonePad, R::Done, false},
}};
} // namespace

void Keyboard::setTextField(ui::TextField& field, ui::KeyboardType keyboardType, ui::ReturnKeyType returnKeyType,
                            bool ifPassword) {
    field.setKeyboardType(keyboardType);
    field.setReturnKeyType(returnKeyType);
    field.setSecureTextEntry(ifPassword);
    field.setKeyboardAppearance(ui::KeyboardAppearance::Default);
}

void Keyboard::setTextField(ui::TextField& field, int myKeyboardType) {
    // The range is tested before the cast to an unsigned index, so -1 or 17 takes the fallback row
    // instead of reading outside the table.
    Row row = myKeyboardType >= 0 && myKeyboardType < static_cast<int>(kCodes.size())
                  ? kCodes[static_cast<std::size_t>(myKeyboardType)]
                  : Row{K::Default, R::Done, false};
    setTextField(field, row.keyboard, row.returnKey, row.secure);
}
