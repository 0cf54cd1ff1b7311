/*
 * Covers two pieces of keyboard handling. The first turns a numeric code into the keyboard type,
 * return key and secure entry of a text field. The second is a table that raises its bottom inset
 * while the keyboard covers it and lays a button of its own over the number pad, which has no
 * return key. The fixture puts three fields in the table and one beside it; typing through the
 * driver starts editing, the keyboard appears, and the table reacts to the field that is being
 * edited.
 */
#include <gtest/gtest.h>

#include "classes/common/controls/Keyboard.h"
#include "classes/common/controls/KeyboardTableView.h"
#include "platform/ui/Keyboard.h"
#include "tests/support/ScreenHost.h"

namespace {

using K = ui::KeyboardType;
using R = ui::ReturnKeyType;

TEST(KeyboardCodes, EachCodeGivesItsKeyboardReturnKeyAndSecureEntry) {
    struct Row {
        int code;
        K keyboard;
        R returnKey;
        bool secure;
    };
    const Row rows[] = {
        {0, K::Default, R::Next, false},         {1, K::Default, R::Done, false},
        {2, K::Default, R::Search, false},       {3, K::ASCIICapable, R::Next, false},
        {4, K::ASCIICapable, R::Done, false},    {5, K::ASCIICapable, R::Search, false},
        {6, K::ASCIICapable, R::Next, true},     {7, K::ASCIICapable, R::Done, true},
        {8, K::EmailAddress, R::Next, false},    {9, K::EmailAddress, R::Done, false},
        {10, K::NamePhonePad, R::Next, false},   {11, K::NamePhonePad, R::Done, false},
        {12, K::NumbersAndPunctuation, R::Next, false}, {13, K::NumbersAndPunctuation, R::Done, false},
        {14, K::NumberPad, R::Done, false},      {15, K::DecimalPad, R::Done, false},
        {16, K::PhonePad, R::Done, false},       {17, K::Default, R::Done, false},
        {-1, K::Default, R::Done, false},        {1000, K::Default, R::Done, false},
    };
    for (const auto& row : rows) {
        ui::TextField field;
        field.setSecureTextEntry(true); // every code sets it one way or the other
        // Starts away from the expected Default, so the check below passes only if setTextField
        // writes the appearance itself.
        field.setKeyboardAppearance(ui::KeyboardAppearance::Dark);
        Keyboard::setTextField(field, row.code);
        EXPECT_EQ(field.keyboardType(), row.keyboard) << row.code;
        EXPECT_EQ(field.returnKeyType(), row.returnKey) << row.code;
        EXPECT_EQ(field.isSecureTextEntry(), row.secure) << row.code;
        EXPECT_EQ(field.keyboardAppearance(), ui::KeyboardAppearance::Default) << row.code;
    }
}

// Records the button's tag, which the table sets to the tag of the field being edited. That is how
// the receiver knows which field to leave.
struct NextTaps : KeyboardTableViewDelegate {
    std::vector<int> tags;
    void clickNumberKeyboardNext(ui::Button& b) override { tags.push_back(b.tag()); }
};

class KeyboardTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        table = std::make_shared<KeyboardTableView>(ui::Rect(0, 64, 320, 504));
        // A bottom inset of 5 rather than 0 lets the tests tell a restored inset from one that was
        // merely cleared.
        table->setContentInset({0, 0, 5, 0});
        table->setKeyboardTableViewDelegate(next);
        auto root = host.nav->topViewController()->view();
        root->addSubview(table);
        card = field("证件号", 11, K::NumberPad, R::Next, 10);
        phone = field("手机号", 12, K::NumberPad, R::Done, 60);
        name = field("姓名", 13, K::Default, R::Next, 110);
        outside = std::make_shared<ui::TextField>(ui::Rect(10, 520, 200, 30)); // below the table
        outside->setPlaceholder("外部");
        // Unlike the fields made by field(), this one is a child of root, so its keyboard is not
        // the table's concern.
        root->addSubview(outside);
    }
    std::shared_ptr<ui::TextField> field(const std::string& placeholder, int tag, K k, R r, double y) {
        auto f = std::make_shared<ui::TextField>(ui::Rect(10, y, 300, 40));
        f->setPlaceholder(placeholder);
        f->setTag(tag);
        f->setKeyboardType(k);
        f->setReturnKeyType(r);
        table->addSubview(f);
        return f;
    }
    std::shared_ptr<ui::Button> key() { return table->keyBoardDownBtn(); }

    foundation::ScopedManualClock clock;
    lanyu::testing::ScreenHost host;
    std::shared_ptr<NextTaps> next = std::make_shared<NextTaps>();
    std::shared_ptr<KeyboardTableView> table;
    std::shared_ptr<ui::TextField> card, phone, name, outside;
};

TEST_F(KeyboardTableTest, TheNumberPadKeyFollowsTheFieldBeingEdited) {
    auto& d = host.driver;
    ASSERT_TRUE(d.type("证件号", "1")) << d.lastError();
    ASSERT_TRUE(key()->superview());
    EXPECT_EQ(key()->superview()->className(), "UITextEffectsWindow");
    EXPECT_FALSE(key()->isHidden());
    EXPECT_EQ(key()->currentTitle(), "下一步");
    // The button fills the lower left corner of the window, a third of the width: 320 / 3 is 106
    // in whole points, and its top is at 515.
    EXPECT_EQ(key()->frame(), ui::Rect(0, 568 - 53, 106, 53));
    EXPECT_EQ(key()->tag(), 11);
    ASSERT_TRUE(d.tap(key())) << d.lastError();
    EXPECT_EQ(next->tags, (std::vector<int>{11}));

    ASSERT_TRUE(d.type("手机号", "1")) << d.lastError();
    EXPECT_EQ(key()->currentTitle(), "完成");
    ASSERT_TRUE(d.tap(key()));
    EXPECT_EQ(next->tags.size(), 1u) << "Done only ends editing";
    EXPECT_FALSE(ui::Keyboard::isVisible());

    // Done closed the keyboard, so it is opened again here. The next line then goes from a visible
    // number pad straight to a text keyboard.
    ASSERT_TRUE(d.type("手机号", "2"));
    ASSERT_TRUE(d.type("姓名", "张"));
    EXPECT_TRUE(key()->isHidden()) << "a text keyboard has its own return key";
}

TEST_F(KeyboardTableTest, TheInsetMatchesTheKeyboardAndComesBackAfterIt) {
    auto& d = host.driver;
    ASSERT_TRUE(d.type("姓名", "张"));
    // Keyboard top 352 in the window is 288 in the table; the table's bottom is 504.
    EXPECT_EQ(table->contentInset().bottom, 504 - 288 + 10);
    ASSERT_TRUE(d.type("证件号", "1")); // a second show keeps the inset saved first
    // A new frame while the keyboard is up has to recompute the inset: the overlap is now 400 -
    // 288 = 112, plus 10 gives 122.
    table->setFrame({0, 64, 320, 400});
    EXPECT_EQ(table->contentInset().bottom, 400 - 288 + 10);
    table->keyBoardResign();
    d.settle();
    // The inset returns to 5 because only the first show saved it. Saving again at the second show
    // would have stored 226 and left the table with that gap.
    EXPECT_EQ(table->contentInset().bottom, 5);
    EXPECT_TRUE(key()->isHidden());
}

TEST_F(KeyboardTableTest, AKeyboardForAnotherFieldLeavesTheTableAlone) {
    ASSERT_TRUE(host.driver.type("外部", "x")) << host.driver.lastError();
    EXPECT_EQ(table->contentInset().bottom, 5);
    // The button was never put into a window, since the table did not react to this keyboard at
    // all.
    EXPECT_FALSE(key()->superview());
    EXPECT_TRUE(key()->isHidden());
}

} // namespace
