#pragma once
// The voice assistant's record bar: the switch to typing, the record button and the mute
// button. The record button's image follows the talk mode stored in the settings, read once at
// creation; it sends both a tap and a 0.8 s press to the delegate, which acts on the one of its
// mode.
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/View.h"

class VARecordViewDelegate {
public:
    virtual ~VARecordViewDelegate() = default;
    virtual void clickRecordButton() = 0;
    virtual void longRecordButtonClicked(ui::GestureRecognizer& recognizer) = 0;
    virtual void clickInputButton() = 0;
    virtual void clickVoiceButton() = 0;
};

class VARecordView : public ui::View {
public:
    static std::shared_ptr<VARecordView> create(ui::Rect frame);
    explicit VARecordView(ui::Rect frame) : View(frame) {}
    std::string className() const override { return "VARecordView"; }

    // Tap-to-talk unless the settings chose press-and-hold.
    static bool tapToTalk();

    std::shared_ptr<ui::Button> recordButton() const { return recordButton_; }
    std::shared_ptr<ui::Button> inputButton() const { return inputButton_; }
    std::shared_ptr<ui::Button> voiceButton() const { return voiceButton_; }
    void setDelegate(std::weak_ptr<VARecordViewDelegate> d) { delegate_ = std::move(d); }

private:
    void build();
    std::shared_ptr<ui::Button> recordButton_, inputButton_, voiceButton_;
    std::weak_ptr<VARecordViewDelegate> delegate_;
};
