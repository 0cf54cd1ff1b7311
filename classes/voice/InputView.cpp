/*
 * Builds a bar with two buttons around a text field and passes button touches on to the delegate.
 * The work is split between create and build because build takes a weak pointer to the bar itself,
 * which needs a shared owner that does not exist yet inside the constructor.
 */
#include "classes/voice/InputView.h"

#include "classes/voice/VoiceBars.h"

std::shared_ptr<InputView> InputView::create(ui::Rect frame) {
    auto v = std::make_shared<InputView>(frame);
    v->build();
    return v;
}

void InputView::build() {
    voicebars::drawBarBackground(*this);
    std::weak_ptr<InputView> weak = selfAs<InputView>();
    // Turns a delegate method into a touch handler. Bar and delegate are looked up at touch time,
    // so a delegate set after build is still reached.
    auto tell = [weak](void (InputViewDelegate::*op)()) {
        return [weak, op] {
            if (auto self = weak.lock())
                if (auto d = self->delegate_.lock()) ((*d).*op)();
        };
    };
    changeRecordButton_ = voicebars::imageButton({16.5, 8.5, 27, 27}, "VA_32.png", "voiceChangeRecordButton");
    changeRecordButton_->addAction(ui::TouchUpInside, tell(&InputViewDelegate::clickChangeRecordButton));
    addSubview(changeRecordButton_);

    inputField_ = std::make_shared<ui::TextField>(ui::Rect{66.5, 5, 187, 34});
    inputField_->setBackgroundColor(ui::Color::white());
    inputField_->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    inputField_->setAccessibilityIdentifier("voiceInputField");
    addSubview(inputField_);

    sendoutButton_ = voicebars::imageButton({262.75, 7, 47, 30}, "VA_31.png", "voiceSendButton");
    sendoutButton_->addAction(ui::TouchUpInside, tell(&InputViewDelegate::clickSendoutButton));
    addSubview(sendoutButton_);
}
