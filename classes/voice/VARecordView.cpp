/*
 * Builds a bar of three image buttons and turns their touches into delegate calls. The actions
 * hold the bar weakly and look up the delegate at the moment of the touch, so a delegate set after
 * build() is reached and one that is gone is skipped.
 */
#include "classes/voice/VARecordView.h"

#include "classes/voice/VoiceBars.h"
#include "platform/foundation/UserDefaults.h"

// A missing setting reads as an empty text here and counts as tap-to-talk; any stored value other
// than the click type means press-and-hold.
bool VARecordView::tapToTalk() {
    const std::string type = foundation::UserDefaults::standard().stringForKey("VoiceAssistantClickType");
    return type.empty() || type == "VoiceAssistantPlayTypeClick";
}

// build() takes a weak pointer to the bar itself, so it has to run after make_shared has finished
// and cannot be moved into the constructor.
std::shared_ptr<VARecordView> VARecordView::create(ui::Rect frame) {
    auto v = std::make_shared<VARecordView>(frame);
    v->build();
    return v;
}

void VARecordView::build() {
    voicebars::drawBarBackground(*this);
    std::weak_ptr<VARecordView> weak = selfAs<VARecordView>();
    auto tell = [weak](void (VARecordViewDelegate::*op)()) {
        return [weak, op] {
            if (auto self = weak.lock())
                if (auto d = self->delegate_.lock()) ((*d).*op)();
        };
    };
    inputButton_ = voicebars::imageButton({16.5, 8.5, 27, 27}, "VA_2.png", "voiceInputButton");
    inputButton_->addAction(ui::TouchUpInside, tell(&VARecordViewDelegate::clickInputButton));
    addSubview(inputButton_);

    recordButton_ = voicebars::imageButton({68.5, 7, 183, 30}, tapToTalk() ? "VA_41.png" : "VA_39.png", "voiceRecordButton");
    recordButton_->layer().setCornerRadius(7);
    recordButton_->setAdjustsImageWhenHighlighted(false);
    recordButton_->addAction(ui::TouchUpInside, tell(&VARecordViewDelegate::clickRecordButton));
    auto press = std::make_shared<ui::LongPressGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        if (auto self = weak.lock())
            if (auto d = self->delegate_.lock()) d->longRecordButtonClicked(g);
    });
    press->setMinimumPressDuration(0.8);
    recordButton_->addGestureRecognizer(press);
    addSubview(recordButton_);

    voiceButton_ = voicebars::imageButton({276.5, 8.5, 27, 27}, "VA_3.png", "voiceMuteButton");
    voiceButton_->addAction(ui::TouchUpInside, tell(&VARecordViewDelegate::clickVoiceButton));
    addSubview(voiceButton_);
}
