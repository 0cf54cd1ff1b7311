#pragma once
// The voice assistant's typing bar, in place of the record bar: back to voice, the text field
// and the send button. The screen is the field's delegate and decides what sending means.
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

class InputViewDelegate {
public:
    virtual ~InputViewDelegate() = default;
    virtual void clickSendoutButton() = 0;
    virtual void clickChangeRecordButton() = 0;
};

class InputView : public ui::View {
public:
    static std::shared_ptr<InputView> create(ui::Rect frame);
    explicit InputView(ui::Rect frame) : View(frame) {}
    std::string className() const override { return "InputView"; }

    std::shared_ptr<ui::TextField> inputField() const { return inputField_; }
    std::shared_ptr<ui::Button> changeRecordButton() const { return changeRecordButton_; }
    std::shared_ptr<ui::Button> sendoutButton() const { return sendoutButton_; }
    void setDelegate(std::weak_ptr<InputViewDelegate> d) { delegate_ = std::move(d); }

private:
    void build();
    std::shared_ptr<ui::TextField> inputField_;
    std::shared_ptr<ui::Button> changeRecordButton_, sendoutButton_;
    std::weak_ptr<InputViewDelegate> delegate_;
};
