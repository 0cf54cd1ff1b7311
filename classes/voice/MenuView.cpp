/*
 * Draws a grid of picture buttons and reports the phrase of the touched one. The constructor
 * copies the phrase table into two parallel arrays, and create then calls presentAllButton, which
 * places the buttons. One number ties it together: the tag is the index into both arrays and also
 * fixes the button's column and row.
 */
#include "classes/voice/MenuView.h"

#include <cmath>

#include "classes/common/InternationalUtil.h"
#include "classes/voice/VoiceBars.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

namespace {
struct Phrase {
    const char* key;
    const char* text;
    const char* image;
};
// By tag: column 2c + row.
constexpr Phrase kPhrases[] = {
    {"trip_VoiceAssistant_Controller_VAHomeViewController_010020", "订机票", "VA_12.png"},
    {"trip_VoiceAssistant_Controller_VAHomeViewController_010015", "今天是几号", "VA_15.png"},
    {"trip_VoiceAssistant_Controller_VAHomeViewController_010016", "航班动态", "VA_8.png"},
    {"trip_VoiceAssistant_Controller_VAHomeViewController_010014", "查汇率", "VA_10.png"},
    {"trip_VoiceAssistant_Controller_VAHomeViewController_010021", "订酒店", "VA_11.png"},
    {"trip_VoiceAssistant_Controller_VAHomeViewController_010019", "查天气", "VA_16.png"},
    {"trip_VoiceAssistant_Controller_VAHomeViewController_010017", "讲笑话", "VA_18.png"},
    {"trip_VoiceAssistant_Controller_VAHomeViewController_010018", "调侃聊聊", "VA_17.png"},
};

// A null image leaves the view without a picture, so the caller can give it a plain colour
// instead.
std::shared_ptr<ui::ImageView> line(ui::Rect frame, const char* image) {
    auto v = std::make_shared<ui::ImageView>(frame);
    if (image) v->setImage(ui::Image::named(image));
    return v;
}
} // namespace

std::shared_ptr<MenuView> MenuView::create(ui::Rect frame) {
    auto v = std::make_shared<MenuView>(frame);
    v->presentAllButton(frame);
    return v;
}

MenuView::MenuView(ui::Rect frame) : View(frame) {
    setBackgroundColor(ui::Color::white());
    for (const auto& p : kPhrases) {
        allStringArray_.push_back(localized(p.key, p.text));
        allButtonImageArray_.push_back(p.image);
    }
}

// Clears the old subviews first, so it can be called again for another size. Only the width and
// height of the frame are used, and the view's own frame stays as it was.
void MenuView::presentAllButton(ui::Rect frame) {
    while (!subviews().empty()) subviews().back()->removeFromSuperview();
    const double w = frame.width(), h = frame.height();
    for (double x : {w / 4, w / 2, 3 * w / 4}) addSubview(line({x, 0, 1, h}, "VA_37.png"));
    addSubview(line({0, h / 2, w, 1}, "VA_35.png"));
    auto bottom = line({0, h - 1, w, 1}, nullptr);
    bottom->setBackgroundColor(ui::Color::rgb(204, 204, 204));
    addSubview(bottom);
    const double c = w / 4, r = h / 2;
    std::weak_ptr<MenuView> weak = selfAs<MenuView>();
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 2; ++row) {
            // Tags run down each column: column 2, row 1 gives 5, the sixth phrase. The grid reads
            // indexes 0 to 7 unchecked, so the table must keep at least eight entries.
            const int tag = 2 * col + row;
            // Each button fills the middle half of its cell. A 320 by 200 frame has cells of 80 by
            // 100, so column 1, row 1 lands at 100, 125 with size 40 by 50.
            auto b = voicebars::imageButton(
                ui::Rect{c / 4 + std::floor(c * col), r / 4 + std::floor(r * row), c / 2, r / 2}, allButtonImageArray_[tag]);
            b->setTag(tag);
            b->setAccessibilityLabel(allStringArray_[tag]);
            // Held weakly because the view owns the button and the button owns this handler; a
            // strong pointer would keep the view alive for good.
            b->addAction(ui::TouchUpInside, [weak, tag] {
                auto self = weak.lock();
                if (!self) return;
                if (auto d = self->delegate_.lock()) d->menuViewButtonClickedWithButtonTag(self->allStringArray_[tag]);
            });
            addSubview(b);
        }
}
