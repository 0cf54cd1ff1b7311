/*
 * Checks the assistant's views mostly on their own, by building each with a frame and reading back
 * its pictures, texts and geometry. Many views fix their look when they are created, from the
 * settings, the system version or the frame's height, so the tests set those first and build a new
 * view for each case. Settings and version are shared state and are put back at the end of the
 * tests that change them. Only the menu test needs the full screen, because a menu choice has to
 * travel on to the speech service.
 */
#include <gtest/gtest.h>

#include "classes/voice/InputView.h"
#include "classes/voice/MenuView.h"
#include "classes/voice/PromptView.h"
#include "classes/voice/RecordImgView.h"
#include "classes/voice/TextView.h"
#include "classes/voice/VARecordView.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/classes/voice/VoiceFixture.h"
#include "tests/support/BundlePictures.h"

namespace {
using voicetest::VoiceFixture;

// The frame passed in has no size, and the overlay keeps only its origin. Volumes sit on both
// sides of the band edges: 9 is level 1 and 10 is level 2, 64 is level 6 and 65 is level 7, and 80
// reaches the top level. Values outside the scale are held to its ends, so -5 gives 1 and 250
// gives 8.
TEST(VoiceViews, TheListeningOverlayShowsTheLevelOfTheVolume) {
    auto made = RecordImgView::create({50, 100, 0, 0});
    auto& overlay = *made;
    EXPECT_EQ(overlay.frame(), (ui::Rect{50, 100, 220, 160})) << "always 220 x 160 at the origin given";
    const std::vector<std::pair<int, int>> cases = {{9, 1},  {10, 2}, {49, 5}, {50, 6}, {64, 6},
                                                    {65, 7}, {79, 7}, {80, 8}, {-5, 1}, {250, 8}};
    for (const auto& [volume, level] : cases) {
        overlay.setVolumeImgByVolume(volume);
        EXPECT_EQ(overlay.showImg()->imageName(), "RecordImg" + std::to_string(level) + ".png") << volume;
    }
}

// An unset mode behaves as tap to talk. Only the long-click mode changes the button's picture.
TEST(VoiceViews, TheRecordButtonFollowsTheTalkModeOfTheSettings) {
    auto& defaults = foundation::UserDefaults::standard();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "VA_41.png"}, {"VoiceAssistantPlayTypeClick", "VA_41.png"}, {"VoiceAssistantPlayTypeLongClick", "VA_39.png"}};
    for (const auto& [mode, image] : cases) {
        if (mode.empty()) defaults.removeObject("VoiceAssistantClickType");
        else defaults.setString(mode, "VoiceAssistantClickType");
        // The bar is built after the setting is written, so this covers the mode found at creation
        // and not a change under a bar already on show.
        auto bar = VARecordView::create({0, 0, 320, 44});
        EXPECT_EQ(bar->recordButton()->currentBackgroundImage()->name(), image) << mode;
    }
    defaults.removeObject("VoiceAssistantClickType");
}

// Nothing tells the bubble whether it is expanded; it decides from the height of its frame. At 224
// it offers more, with the button at y 185, and at 310 it offers less, with the button at y 268.
TEST(VoiceViews, ThePromptBubbleOffersMoreOrLessByItsHeight) {
    auto& defaults = foundation::UserDefaults::standard();
    defaults.removeObject("VoiceAssistantNickname");
    auto collapsed = PromptView::initWithFrame({5, 0, 302, 224}, {"a", "b"});
    EXPECT_EQ(collapsed->moreButton()->currentTitle(), "查看更多");
    EXPECT_EQ(collapsed->moreButton()->frame().y(), 185);
    EXPECT_EQ(collapsed->titleLabel()->text(), "你好，你可以吩咐说...");
    // Each phrase handed in becomes one row of the list.
    EXPECT_EQ(collapsed->promptTableView()->numberOfRowsInSection(0), 2);

    // The title is composed at creation, so the nickname must be stored before the second bubble
    // is made. Without a nickname the greeting leaves out both the name and the space before it.
    defaults.setString("小岚", "VoiceAssistantNickname");
    auto expanded = PromptView::initWithFrame({5, 0, 302, 310}, {"a"});
    EXPECT_EQ(expanded->moreButton()->currentTitle(), "收起更多");
    EXPECT_EQ(expanded->moreButton()->frame().y(), 268);
    EXPECT_EQ(expanded->promptTableView()->frame().height(), 190);
    EXPECT_EQ(expanded->titleLabel()->text(), "你好 小岚，你可以吩咐说...");
    defaults.removeObject("VoiceAssistantNickname");
}

// Gathers buttons depth first, parents before children, and appends to the caller's list. It also
// looks inside the buttons it finds; the view passed in is not itself tested.
void collectButtons(ui::View& view, std::vector<std::shared_ptr<ui::Button>>& found) {
    for (const auto& sub : view.subviews()) {
        if (auto b = std::dynamic_pointer_cast<ui::Button>(sub)) found.push_back(b);
        collectButtons(*sub, found);
    }
}

// No button of the assistant's views acts while another finger is down; all but the prompt's
// more button are pictures drawn as their background, without a title.
TEST(VoiceViews, ButtonsTakeOneTouchAtATimeAndShowBackgroundPictures) {
    // Kept in its own variable so that its more button can be recognised below by pointer
    // identity.
    auto prompt = PromptView::initWithFrame({5, 0, 302, 224}, {"a"});
    const std::vector<std::pair<std::string, std::shared_ptr<ui::View>>> views = {
        {"record bar", VARecordView::create({0, 0, 320, 44})},
        {"input bar", InputView::create({0, 0, 320, 44})},
        {"menu", MenuView::create({0, 0, 320, 132})},
        {"prompt", prompt},
    };
    for (const auto& [name, view] : views) {
        SCOPED_TRACE(name);
        std::vector<std::shared_ptr<ui::Button>> buttons;
        collectButtons(*view, buttons);
        // Without this check a view that yielded no buttons would pass unnoticed, as the loop
        // below would not run.
        ASSERT_FALSE(buttons.empty());
        for (const auto& b : buttons) {
            SCOPED_TRACE(b->accessibilityIdentifier() + b->accessibilityLabel() + b->currentTitle());
            EXPECT_TRUE(b->isExclusiveTouch());
            // The more button has a title instead of a picture, so it leaves here, but only after
            // its exclusive touch has been checked.
            if (b == prompt->moreButton()) continue;
            EXPECT_TRUE(b->currentBackgroundImage());
            EXPECT_FALSE(b->currentImage());
            EXPECT_EQ(b->currentTitle(), "");
        }
    }
}

// 7.0 itself already counts as new, which fixes the boundary: 6.1 puts the list at x 13, 7.0 and
// 8.0 at x 7. The rest of the frame is the same on both sides.
TEST(VoiceViews, ThePromptListSitsFurtherInBeforeVersionSeven) {
    for (const auto& [version, x] : std::vector<std::pair<std::string, double>>{{"6.1", 13}, {"7.0", 7}, {"8.0", 7}}) {
        SCOPED_TRACE(version);
        ui::Device::setSystemVersion(version);
        auto prompt = PromptView::initWithFrame({5, 0, 302, 224}, {"a"});
        EXPECT_EQ(prompt->promptTableView()->frame(), (ui::Rect{x, 58, 180, 104}));
    }
    ui::Device::reset();
}

// Type 0 is the user's utterance, in white on its own picture; types 1 and 2 look alike. One
// bubble is reused for all three, so the count of two subviews shows that old parts are removed:
// if they were kept, the second text would make four.
TEST(VoiceViews, AChatBubbleIsDrawnOnItsSpeakersSideAndRedrawnWhole) {
    auto made = TextView::create({0, 0, 320, 0});
    auto& bubble = *made;
    struct Case {
        int type;
        std::string image;
        double labelY;
        bool white;
    };
    for (const auto& c : std::vector<Case>{{0, "VA_7.png", 25, true}, {1, "VA_6.png", 20, false}, {2, "VA_6.png", 20, false}}) {
        bubble.setContent("第" + std::to_string(c.type) + "句", c.type);
        const auto& parts = bubble.bubbleView()->subviews();
        ASSERT_EQ(parts.size(), 2u) << "a new text replaces the old one";
        // The order of the subviews is relied on here: the picture lies first, underneath, and the
        // label comes after it.
        auto image = std::dynamic_pointer_cast<ui::ImageView>(parts[0]);
        auto label = std::dynamic_pointer_cast<ui::Label>(parts[1]);
        EXPECT_EQ(image->imageName(), c.image);
        EXPECT_EQ(label->frame().y(), c.labelY);
        EXPECT_EQ(label->textColor() == ui::Color::white(), c.white);
        EXPECT_EQ(label->text(), "第" + std::to_string(c.type) + "句");
    }
    bubble.setContent(std::string(400, 'x') + " y", 1);
    EXPECT_GT(bubble.bubbleView()->frame().height(), 60) << "a long answer wraps into a taller bubble";
}

// The prompt's and the chat's bubbles stretch by their middle: caps at half the picture's width
// and height, whole parts.
TEST(VoiceViews, BubblesStretchFromTheMiddleOfTheirPictures) {
    // The pictures are supplied before any view is built, so that their sizes are known when the
    // caps are set. The odd sizes show the rounding: 41 by 31 halves to 20.5 and 15.5 and must
    // give 20 and 15, while 30 by 24 gives exactly 15 and 12.
    lanyu::testing::addBundlePictures({{"VA_6.png", 41, 31}, {"VA_7.png", 30, 24}});
    auto prompt = PromptView::initWithFrame({5, 0, 302, 224}, {"a"});
    auto chat = TextView::create({0, 0, 320, 0});
    // Both chat cases redraw the same bubble. The returned pointer keeps the answer's image view
    // alive after the utterance has replaced it, so each case still holds its own picture.
    const auto chatImage = [&](int type) {
        chat->setContent("好的", type);
        return std::dynamic_pointer_cast<ui::ImageView>(chat->bubbleView()->subviews().at(0));
    };
    struct Case {
        const char* what;
        std::shared_ptr<ui::ImageView> view;
        int leftCap, topCap;
    };
    const std::vector<Case> cases = {
        {"prompt", std::dynamic_pointer_cast<ui::ImageView>(prompt->subviews().at(0)), 20, 15},
        {"answer", chatImage(1), 20, 15},
        {"utterance", chatImage(0), 15, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.view && c.view->image());
        EXPECT_EQ(c.view->image()->leftCapWidth(), c.leftCap);
        EXPECT_EQ(c.view->image()->topCapHeight(), c.topCap);
    }
}

// Google Test does not allow TEST and TEST_F in one suite, so the test that needs the whole screen
// gets a suite name of its own.
class VoiceMenuTest : public VoiceFixture {};

TEST_F(VoiceMenuTest, TheSecondColumnsBottomButtonAsksForExchangeRates) {
    open();
    ASSERT_TRUE(d().tap(d().findById("voiceMenuButton"))) << d().lastError() << d().dump();
    d().settle();
    ASSERT_FALSE(assistant->isMenuHidden());
    // The button is found by its tag, and the frame then confirms that this tag belongs to the
    // expected place in the menu.
    auto button = assistant->menuView()->viewWithTag(3);
    EXPECT_EQ(button->frame(), (ui::Rect{100, 82.5, 40, 33}));
    ASSERT_TRUE(d().tap(button)) << d().lastError();
    d().settle();
    // Choosing an entry closes the menu and sends its phrase as a text request, just as if it had
    // been typed.
    EXPECT_TRUE(assistant->isMenuHidden());
    ASSERT_FALSE(sdk::Speech::requests().empty());
    EXPECT_EQ(sdk::Speech::requests().back().refText, "查汇率");
    EXPECT_EQ(sdk::Speech::requests().back().dialogType, sdk::DialogParams::kText);
}

} // namespace
