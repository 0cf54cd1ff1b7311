#pragma once
// A form table that keeps its rows reachable above the keyboard (a bottom inset matched to the
// keyboard) and lays a Next/Done key over the number pad's empty bottom-left key.
#include <memory>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

class KeyboardTableViewDelegate {
public:
    virtual ~KeyboardTableViewDelegate() = default;
    // The key's tag is the tag of the field being edited.
    virtual void clickNumberKeyboardNext(ui::Button& /*button*/) {}
};

class KeyboardTableView : public ui::TableView {
public:
    explicit KeyboardTableView(ui::Rect frame = {}, ui::TableViewStyle style = ui::TableViewStyle::Plain);
    ~KeyboardTableView() override;
    std::string className() const override { return "KeyboardTableView"; }

    std::shared_ptr<ui::Button> keyBoardDownBtn() const { return keyBoardDownBtn_; }
    void setKeyboardTableViewDelegate(const std::shared_ptr<KeyboardTableViewDelegate>& d) { delegate_ = d; }

    void keyboardWillShow(const foundation::Notification& n);
    void keyboardWillHide(const foundation::Notification& n);
    ui::EdgeInsets contentInsetForKeyboard() const;
    ui::Rect keyboardRect() const;
    static std::shared_ptr<ui::TextField> findFirstResponderBeneathView(ui::View& view);
    void setDoneBtn(ui::TextField& field);
    void adjustOffsetToIdealIfNeeded();
    void keyBoardResign();

    void setFrame(ui::Rect frame) override;
    // Hides the scroll view's setter so that a new content size keeps the keyboard inset.
    void setContentSize(ui::Size size);

private:
    void setupNotification();
    void creatDoneBtn();

    ui::Rect keyboardFrame_;
    bool keyboardVisible_ = false;
    ui::EdgeInsets priorInset_;
    bool priorInsetSaved_ = false;
    std::shared_ptr<ui::Button> keyBoardDownBtn_;
    std::weak_ptr<KeyboardTableViewDelegate> delegate_;
};
