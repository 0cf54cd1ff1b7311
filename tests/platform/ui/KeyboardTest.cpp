/*
 * Drives text fields in a key window and checks how the keyboard answers: the notifications posted
 * as first responder moves, the edits put to a field's delegate, and when editing may be kept from
 * ending. A log object registers with the shared notification center and collects names and end
 * frames in posting order, so a test can compare a whole sequence and clear it between steps.
 */
#include <gtest/gtest.h>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

using namespace ui;

namespace {

// Each notification adds one name and one frame, so equal indexes match until a test clears the
// names alone.
struct KeyboardLog {
    std::vector<std::string> names;
    std::vector<Rect> frames;
    KeyboardLog() {
        auto& nc = foundation::NotificationCenter::defaultCenter();
        for (const char* n : {Keyboard::kWillShowNotification, Keyboard::kDidShowNotification,
                              Keyboard::kWillHideNotification, Keyboard::kDidHideNotification}) {
            nc.addObserver(this, n, [this](const foundation::Notification& note) {
                names.push_back(note.name);
                frames.push_back(Keyboard::frameEnd(note));
            });
        }
    }
    // The default center is shared beyond this test and holds a lambda that captures this, so
    // leaving it registered would let a later notification write into a dead log.
    ~KeyboardLog() { foundation::NotificationCenter::defaultCenter().removeObserver(this); }
};

TEST(KeyboardTest, FirstResponderChangesPostTheKeyboardNotifications) {
    auto w = std::make_shared<Window>();
    w->makeKeyAndVisible();
    auto a = std::make_shared<TextField>(Rect(10, 100, 200, 30));
    auto b = std::make_shared<TextField>(Rect(10, 140, 200, 30));
    w->addSubview(a);
    w->addSubview(b);
    KeyboardLog log;

    ASSERT_TRUE(a->becomeFirstResponder());
    EXPECT_EQ(log.names, (std::vector<std::string>{Keyboard::kWillShowNotification, Keyboard::kDidShowNotification}));
    // The keyboard takes the bottom 216 points of a 320 by 568 screen, so its top edge is at 352.
    EXPECT_EQ(log.frames.back(), Rect(0, 568 - 216, 320, 216));
    // The keyboard's window carries the platform's class name.
    bool found = false;
    for (auto& win : Application::shared().windows()) found = found || win->className() == "UITextEffectsWindow";
    EXPECT_TRUE(found);

    // Moving to another field keeps the keyboard up (shown again for the new field).
    log.names.clear();
    ASSERT_TRUE(b->becomeFirstResponder());
    EXPECT_FALSE(a->isFirstResponder());
    EXPECT_EQ(log.names, (std::vector<std::string>{Keyboard::kWillShowNotification, Keyboard::kDidShowNotification}));

    log.names.clear();
    ASSERT_TRUE(w->endEditing(true));
    EXPECT_EQ(log.names, (std::vector<std::string>{Keyboard::kWillHideNotification, Keyboard::kDidHideNotification}));
    EXPECT_FALSE(Keyboard::isVisible());

    // A field outside any window cannot take the keyboard.
    auto loose = std::make_shared<TextField>();
    EXPECT_FALSE(loose->becomeFirstResponder());
}

TEST(KeyboardTest, TypingAsksTheDelegateWithUtf16Ranges) {
    struct LimitTo3 : TextFieldDelegate {
        std::vector<std::pair<TextRange, std::string>> asked;
        bool shouldChangeCharacters(TextField& f, TextRange r, const std::string& s) override {
            asked.emplace_back(r, s);
            // The length after the edit, in UTF-16 units. With three units in the field, typing
            // one more gives 3 - 0 + 1 = 4 and is refused, while deleting one gives 3 - 1 + 0 = 2
            // and passes.
            return TextMetrics::utf16Length(f.text()) - r.length + TextMetrics::utf16Length(s) <= 3;
        }
        bool shouldEndEditing(TextField&) override { return allowEnd; }
        bool allowEnd = true;
    };
    auto w = std::make_shared<Window>();
    w->makeKeyAndVisible();
    auto f = std::make_shared<TextField>(Rect(0, 0, 100, 30));
    auto d = std::make_shared<LimitTo3>();
    f->setDelegate(d);
    w->addSubview(f);
    ASSERT_TRUE(f->becomeFirstResponder());
    // One call asks four times, once per character. The third question is for "a" at position 2,
    // each Chinese character being one unit; "b" is refused, and what was accepted before it
    // stays.
    f->insertText("北京ab");
    EXPECT_EQ(f->text(), "北京a");
    ASSERT_EQ(d->asked.size(), 4u);
    EXPECT_EQ(d->asked[2].first, (TextRange{2, 0}));
    f->deleteBackward();
    // A deletion is asked as the range it removes: the one unit starting at 2.
    EXPECT_EQ(d->asked.back().first, (TextRange{2, 1}));
    EXPECT_EQ(f->text(), "北京");
    // The delegate may keep the keyboard; a forced end of editing does not ask.
    d->allowEnd = false;
    EXPECT_FALSE(f->resignFirstResponder());
    EXPECT_TRUE(f->isFirstResponder());
    EXPECT_TRUE(w->endEditing(true));
    EXPECT_FALSE(f->isFirstResponder());
    // Secure text shows as dots.
    f->setSecureTextEntry(true);
    EXPECT_EQ(f->displayText(), "\u2022\u2022");
    // The input mode's language is there only while the field has the keyboard.
    EXPECT_FALSE(f->textInputModeLanguage());
}

} // namespace
