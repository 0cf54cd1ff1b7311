/*
 * Lays out the feedback form and sends what was typed. OKBtnClicked copies the inputs into
 * feedbackMessage_, covers the screen with a new FeedbackSuccessView and hands the message to
 * FeedBackDataCenter. Success goes through saveSussess to the overlay, which closes the screen; a
 * failure shows its text and hides the overlay, leaving the inputs as they were. The delegate
 * methods keep the placeholder, the view's position and the extra keyboard buttons in step with
 * the input being edited.
 */
#include "classes/shell/feedback/FeedbackViewController.h"

#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/controls/Keyboard.h"
#include "classes/common/controls/NumberPadButton.h"
#include "classes/shell/feedback/FeedBackDataCenter.h"
#include "classes/shell/feedback/FeedbackDataEngine.h"
#include "classes/shell/feedback/FeedbackSuccessView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace {
// Zero lines means no limit, so a long translation wraps instead of being cut to one line.
std::shared_ptr<ui::Label> feedbackLabel(ui::Rect frame, const std::string& text, double size) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setBackgroundColor(ui::Color::clear());
    label->setFont(ui::Font::named("Arial", size));
    label->setTextColor(ui::Color::rgb(68, 68, 68));
    label->setNumberOfLines(0);
    label->setText(text);
    return label;
}
} // namespace

FeedbackViewController::FeedbackViewController(std::string nibName) : MyNavigationViewController(std::move(nibName)) {}

void FeedbackViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    auto self = selfAs<FeedbackViewController>();
    // Vertical positions count from here. With top = 0 the intro takes 10 to 50, the opinion 55 to
    // 175, the contact heading 185 to 205, the phone row 215 to 245, the mail row 255 to 285 and
    // the button 305 to 349.
    const double top = getScreenHeightS();

    // A tap on the background puts the keyboard away.
    auto background = std::make_shared<ui::Button>(view()->bounds());
    background->setBackgroundColor(ui::Color::clear());
    background->addAction(ui::TouchUpInside, ifAlive(self, [](FeedbackViewController& s) { s.bagroundBtnClicked(nullptr); }));
    // Added before the other controls, so they lie above it and keep their own taps; this button
    // gets only those that miss them.
    view()->addSubview(background);

    titleLab_ = feedbackLabel({15, top + 10, 290, 40},
                              localized("trip_Setting_controller_05001", "您反馈的意见和建议，对我们日后改进有很大帮助。非常感谢！"), 14);
    view()->addSubview(titleLab_);

    textView_ = std::make_shared<ui::TextView>(ui::Rect(15, top + 55, 290, 120));
    textView_->setAccessibilityIdentifier("feedbackContent");
    textView_->setReturnKeyType(ui::ReturnKeyType::Done);
    textView_->layer().setBorderWidth(1);
    textView_->layer().setBorderColor(ui::Color::white(153.0 / 255, 0.8));
    textView_->setDelegate(self);
    view()->addSubview(textView_);
    // A child of the text view, so it moves with it; didChange hides it once there is text. Its
    // width is 290 - 10 = 280.
    textViewPlaceholder_ = std::make_shared<ui::Label>(ui::Rect(7, 8, textView_->frame().width() - 10, 20));
    textViewPlaceholder_->setTextAlignment(ui::TextAlignment::Left);
    textViewPlaceholder_->setFont(ui::Font::named("Arial", 14));
    textViewPlaceholder_->setTextColor(ui::Color::white(204.0 / 255));
    textViewPlaceholder_->setBackgroundColor(ui::Color::clear());
    textViewPlaceholder_->setText(localized("trip_Setting_controller_05002", "在此输入您的评论，500字内，必填"));
    textView_->addSubview(textViewPlaceholder_);

    writeTitleLab_ = feedbackLabel({15, top + 185, 290, 20}, localized("trip_Setting_controller_05003", "您的联系方式"), 15);
    view()->addSubview(writeTitleLab_);
    writeSubLab1_ = feedbackLabel({15, top + 215, 80, 30}, localized("trip_Setting_controller_05004", "联系电话"), 14);
    view()->addSubview(writeSubLab1_);
    writeSubLab2_ = feedbackLabel({15, top + 255, 80, 30}, localized("trip_Setting_controller_05005", "电子邮箱"), 14);
    view()->addSubview(writeSubLab2_);
    writeSubText1_ = std::make_shared<ui::TextField>(ui::Rect(95, top + 215, 210, 30));
    writeSubText1_->setPlaceholder(localized("trip_Setting_controller_05006", "必填项"));
    // Takes the text of the label beside the field, so the spoken name follows the translation.
    writeSubText1_->setAccessibilityLabel(writeSubLab1_->text());
    writeSubText1_->setDelegate(self);
    Keyboard::setTextField(*writeSubText1_, 14);
    view()->addSubview(writeSubText1_);
    writeSubText2_ = std::make_shared<ui::TextField>(ui::Rect(95, top + 255, 210, 30));
    writeSubText2_->setPlaceholder(localized("trip_Setting_controller_05007", "必填项"));
    writeSubText2_->setAccessibilityLabel(writeSubLab2_->text());
    writeSubText2_->setDelegate(self);
    Keyboard::setTextField(*writeSubText2_, 9);
    view()->addSubview(writeSubText2_);

    OKButton_ = std::make_shared<ui::Button>(ui::Rect(15, top + 305, 290, 44));
    OKButton_->setTitle(localized("trip_Setting_controller_05008", "提  交"));
    OKButton_->setTitleColor(ui::Color::white());
    OKButton_->setBackgroundColor(ui::Color::rgb(0, 122, 204));
    OKButton_->layer().setCornerRadius(3);
    OKButton_->setClipsToBounds(true);
    OKButton_->addAction(ui::TouchUpInside, ifAlive(self, [](FeedbackViewController& s) { s.OKBtnClicked(nullptr); }));
    view()->addSubview(OKButton_);

    addCancalHttpArrWithURLString(FeedbackDataEngine::kPath, std::nullopt);
    refInputUIArray();
}

// Any of the three inputs may have the keyboard, so each is asked to give it up.
void FeedbackViewController::bagroundBtnClicked(ui::View* /*sender*/) {
    textView_->resignFirstResponder();
    writeSubText1_->resignFirstResponder();
    writeSubText2_->resignFirstResponder();
}

// Clearing the text brings the placeholder back, as the test looks at the current text and not at
// the change.
void FeedbackViewController::didChange(ui::TextView& t) { textViewPlaceholder_->setHidden(!t.text().empty()); }

// The Done key arrives as a lone newline: it closes the keyboard and is kept out of the opinion.
// Only that exact text is caught, so a pasted "a\nb" goes in with its line break.
bool FeedbackViewController::shouldChangeText(ui::TextView& t, ui::TextRange, const std::string& text) {
    if (text == "\n") {
        t.resignFirstResponder();
        return false;
    }
    return true;
}

// Shows or hides the buttons lying directly in the keyboard's window. Without such a window, or
// when it is the window of this screen, nothing is touched; otherwise buttons of the screen's own
// window could vanish.
void FeedbackViewController::showKeyboardWindowButtons(bool shown) {
    auto window = NumberPadButton::keyboardWindow();
    if (!window || window == view()->window()) return;
    for (auto& v : window->subviews())
        if (std::dynamic_pointer_cast<ui::Button>(v)) v->setHidden(!shown);
}

// Shifts the view for the opinion's keyboard: its top goes to 15 from system 7.0 on and to -45
// before, while x and size stay the same.
void FeedbackViewController::didBeginEditing(ui::TextView&) {
    // The Next/Done key over the number pad has no place over the opinion's keyboard.
    showKeyboardWindowButtons(false);
    ui::Rect frame = view()->frame();
    frame.origin.y = ui::Device::systemVersionNumber() >= 7.0 ? 15 : -45;
    // The animation block holds the view weakly, so it does not keep it alive and does nothing
    // once the view is gone.
    std::weak_ptr<ui::View> weakView = view();
    ui::Animation::animate(0.3, [weakView, frame] {
        if (auto v = weakView.lock()) v->setFrame(frame);
    });
    // The opinion is a text view, so no text field is the active one while it is edited.
    setActivtyTextField(nullptr);
}

// Brings back the buttons that editing the opinion has hidden, and only for the phone field; the
// mail field leaves them as they are.
void FeedbackViewController::didBeginEditing(ui::TextField& f) {
    if (&f == writeSubText1_.get()) showKeyboardWindowButtons(true);
}

void FeedbackViewController::OKBtnClicked(ui::View* /*sender*/) {
    // The order follows FeedbackMessage: content, email, cellphoneNo. The mail field is
    // writeSubText2_ and the phone field writeSubText1_, so the second comes before the first
    // here.
    feedbackMessage_ = {textView_->text(), writeSubText2_->text(), writeSubText1_->text()};
    // Every sending gets a fresh overlay, with closed_ unset and the sending text in place. The
    // one left by a refused attempt is taken out first, so overlays do not pile up.
    if (feedbackSuccessView_) feedbackSuccessView_->removeFromSuperview();
    feedbackSuccessView_ = std::make_shared<FeedbackSuccessView>(view()->bounds());
    view()->addSubview(feedbackSuccessView_);
    // build() binds handlers to a shared pointer of the overlay itself, so it must follow
    // make_shared and cannot run in the constructor.
    feedbackSuccessView_->build();
    feedbackSuccessView_->setFeedbackViewController(selfAs<FeedbackViewController>());
    // The answer may come after the traveller has left; with weak handlers the request does not
    // keep the screen alive, and a late answer is dropped.
    std::weak_ptr<FeedbackViewController> weak = selfAs<FeedbackViewController>();
    FeedBackDataCenter::saveFeedBackMessage_DataCenter(
        feedbackMessage_, ifAlive(weak, &FeedbackViewController::saveSussess),
        ifAlive(weak, [](FeedbackViewController& s, const std::string& text) {
            Notify::showAlertDialog({}, text);
            // Hiding the overlay uncovers the form again, so the traveller can correct it and send
            // once more.
            if (s.feedbackSuccessView_) s.feedbackSuccessView_->hiddenView();
        }));
}

// Reuses the overlay put up by OKBtnClicked, whose timer or tap then closes the screen.
void FeedbackViewController::saveSussess() {
    if (feedbackSuccessView_) feedbackSuccessView_->changeTitleLabToSuccess();
}
