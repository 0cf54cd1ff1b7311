/*
 * Runs a form of four rows whose answers gather in plumeraAskFor_, the one copy that is checked
 * and sent. Typed text gets there when a field ends editing, so both the SMS button and the submit
 * button close the keyboard before they go on. The SMS request leaves through a background thread,
 * and its good answer starts the countdown that later enables the button again. Submitting checks
 * the answers, adds the names from User and sends the form; an accepted application ends in an
 * alert whose button closes the screen.
 */
#include "classes/account/plumera/PlumeraAskForViewController.h"

#include <cmath>

#include "classes/account/User.h"
#include "classes/account/plumera/PlumeraDataCenter.h"
#include "classes/account/plumera/PlumeraEngine.h"
#include "classes/account/plumera/SmsCountdownText.h"
#include "classes/common/controls/TapOutsideButtons.h"
#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/RequestResult.h"
#include "classes/common/StringUtil.h"
#include "classes/common/Utf8.h"
#include "classes/common/controls/NumberPadButton.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/common/controls/TableViewSeparatorColorView.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {
using nlohmann::json;
using foundation::values::field;
using foundation::values::stringValue;

const ui::Color kPlumeraTextColor = ui::Color::rgb(68, 68, 68);

// Seconds with their fraction. The countdown subtracts one reading from another, so both its start
// and its ticks must read the time here.
double plumeraNow() {
    return std::chrono::duration<double>(foundation::Clock::current().wallNow().time_since_epoch()).count();
}

std::string plumeraSmsTitle() { return localized("trip_custCenter_password_01020", "发送验证短信"); }

// An identity-card number: 18 or 15 characters whose birth date is a real day.
bool plumeraIdentityNumber(const std::string& number) {
    // Characters and bytes must agree in number, which holds only when each character is a single
    // byte; substr then cannot cut through one. With 18 characters the eight from index 6 are the
    // date, with 15 the six from there get "19" in front: 900307 becomes 19900307.
    const auto chars = utf8Characters(number);
    std::string date;
    if (chars.size() == 18 && number.size() == 18) date = number.substr(6, 8);
    else if (chars.size() == 15 && number.size() == 15) date = "19" + number.substr(6, 6);
    else return false;
    return StringUtil::verdictDateCriterion(date);
}
} // namespace

PlumeraAskForViewController::PlumeraAskForViewController(std::string nibName)
    : MyNavigationViewController(std::move(nibName)) {
    setTitle(localized("trip_home_controller_PlumeraAskForVC_01000", "申请成为璞罗会员"));
}

PlumeraAskForViewController::~PlumeraAskForViewController() {
    // Stops a countdown still running when the screen is destroyed by a way that passed none of
    // the other stopTimer() calls.
    if (timer_) timer_->invalidate();
}

// Below system 7 the height is 20 less. The test against 480 still sorts the screens alike on
// both: a 480-point screen gives 480 or 460, a 568-point one 568 or 548.
double PlumeraAskForViewController::usableHeight() const {
    const double h = ui::Screen::bounds().height();
    return ui::Device::systemVersionNumber() >= 7.0 ? h : h - 20;
}

void PlumeraAskForViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    setTitle(localized("trip_home_controller_PlumeraAskForVC_01000", "申请成为璞罗会员"));
    registerPlumeraAskForVCNeedCancelURL();
    auto self = selfAs<PlumeraAskForViewController>();
    const bool seven = ui::Device::systemVersionNumber() >= 7.0;
    // The four rows take 4 * 44 = 176 points, less than the smallest height here (220), so they
    // fit with scrolling switched off.
    const double h = usableHeight() > 480 ? (seven ? 240 : 220) : (seven ? 328 : 308);
    dataTableView_ = std::make_shared<ui::TableView>(ui::Rect(0, 35, 320, h));
    dataTableView_->setDelegate(self);
    dataTableView_->setDataSource(self);
    dataTableView_->setScrollEnabled(false);
    dataTableView_->setSeparatorColor(ui::Color::clear());
    dataTableView_->setBackgroundColor(ui::Color::rgb(246, 246, 249));
    dataTableView_->setAccessibilityIdentifier("plumeraForm");
    view()->addSubview(dataTableView_);
    // Must follow the table: the table reaches down to at least 35 + 220 = 255, past the button's
    // top at 247, and the view added later lies in front.
    setSendApplyBtn();

    // The handler holds the screen weakly because the screen owns the view, the view its
    // recognizer and the recognizer this handler; a strong pointer would close the ring and the
    // screen would never be freed.
    auto tap = std::make_shared<ui::TapGestureRecognizer>(
        [weak = std::weak_ptr<PlumeraAskForViewController>(self)](ui::GestureRecognizer&) {
            if (auto me = weak.lock()) me->hiddenKeyboard();
        });
    // Brings shouldReceiveTouch() into play, which keeps this tap away from the buttons.
    tap->setDelegate(self);
    view()->addGestureRecognizer(tap);

    view()->setBackgroundColor(ui::Color::rgb(246, 246, 249));
    countdownLength_ = 60;
    // The form is emptied before getCardType() and isNeedValidateCode() write their defaults into
    // it; in the other order those would be lost.
    plumeraAskFor_ = PlumeraAskFor{};
    getNameDesArray();
    getCardType();
    isNeedValidateCode();
}

void PlumeraAskForViewController::registerPlumeraAskForVCNeedCancelURL() {
    addCancalHttpArrWithURLString(PlumeraEngine::kSmsCodePath, std::nullopt);
    addCancalHttpArrWithURLString("tovane3g/remote/wr/act.wr?action=movieStar", std::nullopt);
    addCancalHttpArrWithURLString(PlumeraEngine::kApplyPath, std::nullopt);
}

void PlumeraAskForViewController::setSendApplyBtn() {
    sendApplyBtn_ = std::make_shared<ui::Button>(ui::Rect(15, 247, 290, 38));
    const std::string title = localized("trip_home_controller_PlumeraAskForVC_01007", "提交申请");
    sendApplyBtn_->setTitle(title, ui::StateNormal);
    sendApplyBtn_->setTitle(title, ui::StateHighlighted);
    sendApplyBtn_->titleLabel()->setFont(ui::Font::boldSystem(18));
    sendApplyBtn_->setBackgroundImage(ui::Image::named("btnGreenBg.png"));
    sendApplyBtn_->layer().setCornerRadius(3);
    sendApplyBtn_->setClipsToBounds(true);
    sendApplyBtn_->setExclusiveTouch(true);
    sendApplyBtn_->addAction(ui::TouchUpInside,
                             ifAlive(selfAs<PlumeraAskForViewController>(), &PlumeraAskForViewController::clickSendApplyBtn));
    view()->addSubview(sendApplyBtn_);
}

// The order is the row order that cellForRow() indexes by: a title moved here without its case
// there would label the wrong field.
void PlumeraAskForViewController::getNameDesArray() {
    names_ = {localized("trip_home_controller_PlumeraAskForVC_01003", "手机号"),
              localized("trip_home_controller_PlumeraAskForVC_01004", "验证码"),
              localized("trip_home_controller_PlumeraAskForVC_01005", "证件类型"),
              localized("trip_home_controller_PlumeraAskForVC_01006", "证件号码")};
}

// Preselects the first document type of the local list. Without a list, or with an empty one,
// cardType_ stays unset and the form's type empty, so submitting asks for a type until the picker
// has called callBack().
void PlumeraAskForViewController::getCardType() {
    auto list = CardType::localCardTypes("100");
    if (!list || list->empty()) return;
    cardTypeList_ = *list;
    cardType_ = cardTypeList_.front();
    plumeraAskFor_.cardType = std::to_string(cardType_->cardTypeId);
}

bool PlumeraAskForViewController::isPhoneNum(const std::string& text) {
    return (text.size() == 11 || text.size() == 12) && StringUtil::charIsAllNum(text);
}

// Fills in the phone number from the login id when that passes isPhoneNum(), that is, has 11 or 12
// digits and nothing else. With another kind of login id phone_ is empty and the traveller types
// the number.
void PlumeraAskForViewController::isNeedValidateCode() {
    const std::string loginId = User::sharedInstance()->loginId();
    phone_ = isPhoneNum(loginId) ? loginId : std::string();
    if (!phone_.empty()) plumeraAskFor_.phoneNo = phone_;
}

int PlumeraAskForViewController::numberOfRows(ui::TableView&, int) { return 4; }
double PlumeraAskForViewController::heightForRow(ui::TableView&, ui::IndexPath) { return 44; }

// Builds a new cell at each call, so what the traveller entered is put back from plumeraAskFor_
// and cardType_. An answer kept only in a text field would be gone after the table rebuilt its
// rows.
std::shared_ptr<ui::TableViewCell> PlumeraAskForViewController::cellForRow(ui::TableView&, ui::IndexPath ip) {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "PlumeraCell");
    cell->setClipsToBounds(true);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto content = cell->contentView();
    const int row = ip.row;
    auto label = std::make_shared<ui::Label>(ui::Rect(15, 11, 105, 21));
    label->setTextColor(kPlumeraTextColor);
    // A row without a title gets an empty label instead of an index past the end, as when the
    // table asks before getNameDesArray() has run.
    label->setText(row < static_cast<int>(names_.size()) ? names_[static_cast<std::size_t>(row)] : "");
    content->addSubview(label);
    // Every row's field runs the same width; on the code row the SMS button lies over its end.
    auto text = std::make_shared<ui::TextField>(ui::Rect(123, 11, 190, 21));
    text->setTextColor(kPlumeraTextColor);
    text->setDelegate(selfAs<PlumeraAskForViewController>());
    // Rows 0 to 3 get the tags 200 to 203, the values of the k...Tag constants. fieldWithTag(),
    // shouldReturn() and didEndEditing() know the fields by these alone, so rows and constants
    // must change together.
    text->setTag(kPhoneTag + row);
    content->addSubview(text);
    const double w = ui::Screen::bounds().width();
    switch (row) {
    case 0:
        text->setKeyboardType(ui::KeyboardType::NumberPad);
        text->setPlaceholder(localized("trip_custCenter_register_01006", "请输入您的手机号码"));
        text->setText(plumeraAskFor_.phoneNo.empty() ? phone_ : plumeraAskFor_.phoneNo);
        break;
    case 1:
        text->setKeyboardType(ui::KeyboardType::ASCIICapable);
        text->setReturnKeyType(ui::ReturnKeyType::Next);
        text->setPlaceholder(localized("trip_home_controller_PlumeraAskForVC_01001", "必填项"));
        text->setText(plumeraAskFor_.validateCode);
        // Made once and put into whichever cell is current, so a rebuilt row keeps the disabled
        // state and the countdown title of a running wait.
        if (!smsButton_) {
            smsButton_ = std::make_shared<ui::Button>(ui::Rect(218, 10, 93, 24));
            smsButton_->setTitle(plumeraSmsTitle());
            smsButton_->setBackgroundImage(ui::Image::named("btnBlueBg.png"));
            smsButton_->layer().setCornerRadius(5);
            smsButton_->setClipsToBounds(true);
            smsButton_->setExclusiveTouch(true);
            smsButton_->titleLabel()->setFont(ui::Font::system(14));
            smsButton_->addAction(ui::TouchUpInside, ifAlive(selfAs<PlumeraAskForViewController>(),
                                                             &PlumeraAskForViewController::checkBtnClick));
        }
        content->addSubview(smsButton_);
        break;
    case 2: {
        text->setPlaceholder(localized("trip_home_controller_PlumeraAskForVC_01002", "请选择您的证件类型"));
        text->setText(cardType_ ? cardType_->cardTypeName.value_or("") : std::string());
        // The field only displays the chosen type. Touches go to the button with no title laid
        // over it, which opens the picker.
        text->setUserInteractionEnabled(false);
        auto pick = std::make_shared<ui::Button>(ui::Rect(120, 0, 200, 44));
        pick->setExclusiveTouch(true);
        pick->setAccessibilityIdentifier("plumeraCardType");
        pick->addAction(ui::TouchUpInside, ifAlive(selfAs<PlumeraAskForViewController>(),
                                                   &PlumeraAskForViewController::clickAddCardTypeBtn));
        content->addSubview(pick);
        // Kept so that callBack() can write the new name straight into the field; weak, as the
        // cell owns the field and may be replaced.
        cardTypeField_ = text;
        content->addSubview(TableViewSeparatorColorView::setTableViewRightArrow(15));
        break;
    }
    default:
        text->setKeyboardType(ui::KeyboardType::ASCIICapable);
        text->setReturnKeyType(ui::ReturnKeyType::Done);
        text->setPlaceholder(localized("trip_custCenter_changPersonalInformation_01008", "请输入您的证件号码"));
        text->setText(plumeraAskFor_.cardNo);
        break;
    }
    auto line = [&](ui::Rect frame) { content->addSubview(TableViewSeparatorColorView::setTableViewSeparatorColor(frame)); };
    if (row == 0) line({0, 0, w, 1});
    // The line sits on the last point of the 44-point row. Between rows it starts at 15, level
    // with the label; under the last row it starts at the edge, as does the extra line on top of
    // the first.
    line(row == 3 ? ui::Rect(0, 43, w, 1) : ui::Rect(15, 43, w, 1));
    return cell;
}

// Null before the table exists, and also when no view in it has the tag or that view is not a text
// field, so callers must test the result.
std::shared_ptr<ui::TextField> PlumeraAskForViewController::fieldWithTag(int tag) const {
    return dataTableView_ ? std::dynamic_pointer_cast<ui::TextField>(dataTableView_->viewWithTag(tag)) : nullptr;
}

void PlumeraAskForViewController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    creatDoneBtn();
}

void PlumeraAskForViewController::viewWillDisappear(bool animated) {
    MyNavigationViewController::viewWillDisappear(animated);
    // The button was placed in the keyboard's window and not in this screen's view, so it does not
    // go away with the view and has to be taken out by hand.
    if (doneBtn_) doneBtn_->removeFromSuperview();
    doneBtn_.reset();
}

void PlumeraAskForViewController::creatDoneBtn() {
    if (doneBtn_) return;
    doneBtn_ = NumberPadButton::createHiddenDone();
    doneBtn_->addAction(ui::TouchUpInside, ifAlive(selfAs<PlumeraAskForViewController>(),
                                                   [](PlumeraAskForViewController& me) { me.hiddenKeyboard(); }));
}

bool PlumeraAskForViewController::shouldBeginEditing(ui::TextField& field) {
    // Has to come before changeViewPosition(), which reads the active field to decide whether to
    // move the form.
    setActivtyTextField(std::static_pointer_cast<ui::TextField>(field.shared_from_this()));
    // Of the four fields only the phone number uses the number pad, which has no return key; the
    // others hide the button again.
    if (doneBtn_) doneBtn_->setHidden(field.keyboardType() != ui::KeyboardType::NumberPad);
    changeViewPosition();
    return true;
}

// Lifts the form only for the document number, the lowest row, and only on screens no higher than
// 480. Both branches lift it by 74 points from where hiddenKeyboard() rests it: from 64 to -10, or
// from 0 to -74. Change a resting place there and the matching value here must follow.
void PlumeraAskForViewController::changeViewPosition() {
    auto field = activtyTextField();
    if (!field || field->tag() != kCardNoTag || usableHeight() > 480) return;
    const double w = view()->frame().width();
    if (ui::Device::systemVersionNumber() >= 7.0) view()->setFrame({0, -10, w, usableHeight() - 64});
    else view()->setFrame({0, -74, w, usableHeight() - 44});
}

void PlumeraAskForViewController::keyboardWillShow(const foundation::Notification&) {
    NumberPadButton::placeInKeyboardWindow(doneBtn_);
}

void PlumeraAskForViewController::hiddenKeyboard() {
    // Ending the edit makes the active field report to didEndEditing(), which stores its text.
    // Callers that read plumeraAskFor_ rely on this, or the field typed in last would be missing
    // from it.
    view()->endEditing(true);
    if (doneBtn_) doneBtn_->setHidden(true);
    const double w = view()->frame().width();
    // Undoes the lift of changeViewPosition() and does no harm when there was none. The height
    // comes out equal on both systems: on a 568-point screen 568 - 64 and 548 - 44 are both 504.
    if (ui::Device::systemVersionNumber() >= 7.0) view()->setFrame({0, 64, w, usableHeight() - 64});
    else view()->setFrame({0, 0, w, usableHeight() - 44});
}

// From the code the focus jumps to the document number, passing over the type row, whose field
// takes no input. Return on the document number closes the keyboard but does not submit.
bool PlumeraAskForViewController::shouldReturn(ui::TextField& field) {
    if (field.tag() == kCardNoTag) hiddenKeyboard();
    else if (field.tag() == kCodeTag)
        if (auto next = fieldWithTag(kCardNoTag)) next->becomeFirstResponder();
    return true;
}

// Copies typed text into the form. The type row is left out on purpose of its content: its field
// shows a name, while the form needs the id that getCardType() and callBack() store.
void PlumeraAskForViewController::didEndEditing(ui::TextField& field) {
    const std::string value = StringUtil::convertEmpty(field.text());
    switch (field.tag()) {
    case kPhoneTag: plumeraAskFor_.phoneNo = value; break;
    case kCodeTag: plumeraAskFor_.validateCode = value; break;
    case kCardNoTag: plumeraAskFor_.cardNo = value; break;
    default: break;
    }
}

void PlumeraAskForViewController::willBeginDragging(ui::ScrollView&) { hiddenKeyboard(); }

// Refuses touches that land on a button, so the tap that closes the keyboard does not compete with
// the button's own action.
bool PlumeraAskForViewController::shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& t) {
    return !TapOutsideButtons::onButton(t);
}

void PlumeraAskForViewController::clickAddCardTypeBtn() {
    hiddenKeyboard();
    auto picker = std::make_shared<CardTypeSelectViewController>();
    picker->setCallBackDelegate(selfAs<PlumeraAskForViewController>());
    // The same list key as in getCardType(); the two must agree, or the picker would offer other
    // types than the one preselected.
    picker->setCardTypeRequestPragram("100");
    picker->setCardType(cardType_);
    picker->setCardTypeList(cardTypeList_);
    if (auto nav = navigationController()) nav->push(picker, true);
}

// Takes over the picker's choice and its list, which the next opening of the picker is given
// again. The form gets the id as text and the field gets the name; if the field is gone,
// cellForRow() shows the name from cardType_ instead.
void PlumeraAskForViewController::callBack(const CardType& cardType, const CardType::List& cardTypeList) {
    cardType_ = cardType;
    cardTypeList_ = cardTypeList;
    plumeraAskFor_.cardType = std::to_string(cardType.cardTypeId);
    if (auto f = cardTypeField_.lock()) f->setText(cardType.cardTypeName.value_or(""));
}

void PlumeraAskForViewController::checkBtnClick() {
    hiddenKeyboard();
    auto phone = fieldWithTag(kPhoneTag);
    const std::string text = phone ? phone->text() : std::string();
    if (StringUtil::isEmpty(StringUtil::convertEmpty(text))) {
        Notify::showAlertDialog({}, localized("trip_flights_controller_normal_order_WrongString_010034", "手机号码不能为空"));
        return;
    }
    // Disabled before the request goes out, so a second tap cannot ask for another code. A failed
    // request enables it again in getCheckNum(), a successful one leaves that to scrollTimer().
    smsButton_->setEnabled(false);
    // getCheckNum() takes the number from the form, so the text just checked is stored there
    // first.
    plumeraAskFor_.phoneNo = text;
    ProgressIndicator::showDial(view());
    getCheckNum();
}

// The code is asked from a background thread; the background holds nothing of the screen, whose
// answer comes back on the main thread.
void PlumeraAskForViewController::getCheckNum() {
    std::weak_ptr<PlumeraAskForViewController> weak = selfAs<PlumeraAskForViewController>();
    PlumeraDataCenter::FinishBlock finish = [weak](const json& result) {
        // Comes before the result is looked at, so the dial is gone whichever branch follows.
        ProgressIndicator::hideDial(nullptr);
        auto me = weak.lock();
        const json& reply = field(result, RequestResult::kDataKey);
        // Two things must hold: the request itself succeeded and the reply's statusCode is "Y". A
        // request that succeeded with another code shows the service's own description, a failed
        // one the fixed text. The alerts appear even when the screen is gone; only the button and
        // the countdown need it.
        if (RequestResult::isSuccess(result) && stringValue(field(reply, "statusCode")) == "Y") {
            Notify::showAlertDialog(
                {}, localized("trip_flights_controller_normal_order_WrongString_010035", "验证码已发送至您手机，请及时查看！"));
            if (me) me->startCheckTimer();
            return;
        }
        if (RequestResult::isSuccess(result)) Notify::showAlertDialog({}, stringValue(field(reply, "statusDescription")));
        else
            Notify::showAlertDialog(
                {}, localized("trip_flights_controller_normal_order_WrongString_010039", "获取验证码失败，请稍后再试！"));
        if (me && me->smsButton_) me->smsButton_->setEnabled(true);
    };
    foundation::Dispatch::globalAsync([phone = plumeraAskFor_.phoneNo, finish] {
        PlumeraDataCenter().getSmsCodeForPlumera(phone, finish);
    });
}

// Notes the start and leaves the titles to scrollTimer(). An earlier timer is stopped first, since
// two would both go on ticking while timer_ could stop only the newer.
void PlumeraAskForViewController::startCheckTimer() {
    stopTimer();
    countdownStart_ = plumeraNow();
    std::weak_ptr<PlumeraAskForViewController> weak = selfAs<PlumeraAskForViewController>();
    timer_ = foundation::Timer::scheduled(1.0, true, [weak] {
        if (auto me = weak.lock()) me->scrollTimer();
    });
}

void PlumeraAskForViewController::scrollTimer() {
    if (!smsButton_) return;
    // Whole seconds gone are taken off 60: 1.3 seconds after the start leaves 59, 60.9 leaves 0,
    // which is still shown, and 61 gives -1, which ends the wait.
    const int remaining = countdownLength_ - static_cast<int>(std::floor(plumeraNow() - countdownStart_));
    if (remaining >= 0) {
        smsButton_->setTitle(smsCountdownText(remaining), ui::StateDisabled);
        return;
    }
    smsButton_->setEnabled(true);
    smsButton_->setTitle(plumeraSmsTitle(), ui::StateNormal);
    // The disabled title is reset too; otherwise the next request, which disables the button
    // before any countdown runs, would show the last count of this one.
    smsButton_->setTitle(plumeraSmsTitle(), ui::StateDisabled);
    countdownLength_ = 60;
    stopTimer();
}

// May be called at any time, also with no timer. Invalidating stops the ticks, and clearing the
// pointer is what makes countdownRunning() false.
void PlumeraAskForViewController::stopTimer() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void PlumeraAskForViewController::clickSendApplyBtn() {
    hiddenKeyboard();
    auto& f = plumeraAskFor_;
    // The checks go down the rows and the first failure is the only one reported. The birth date
    // is tested for type "1" alone; for other types a number that is not empty will do.
    std::optional<std::string> problem;
    if (StringUtil::isEmpty(f.phoneNo))
        problem = localized("trip_custCenter_register_01006", "请输入您的手机号码");
    else if (StringUtil::isEmpty(f.validateCode))
        problem = localized("trip_home_controller_PlumeraAskForVC_01008", "请填写验证码");
    else if (StringUtil::isEmpty(f.cardType))
        problem = localized("trip_home_controller_PlumeraAskForVC_01009", "请选择您的证件类型");
    else if (StringUtil::isEmpty(f.cardNo))
        problem = localized("trip_custCenter_changPersonalInformation_01008", "请输入您的证件号码");
    else if (f.cardType == "1" && !plumeraIdentityNumber(f.cardNo))
        problem = localized("trip_flights_controller_normal_order_WrongString_010021", "请输入正确的身份证号码！");
    if (problem) {
        Notify::showAlertDialog({}, *problem);
        return;
    }
    auto user = User::sharedInstance();
    // The names are not on the form, so they are read from the signed-in user at each sending,
    // after the checks have passed.
    f.familyName = StringUtil::convertEmpty(user->custFamilyName());
    f.personalName = StringUtil::convertEmpty(user->custPersonalName());
    ProgressIndicator::showDial(view());
    std::weak_ptr<PlumeraAskForViewController> weak = selfAs<PlumeraAskForViewController>();
    PlumeraDataCenter().sendPlumeraApply(f, [weak](const json& result) {
        ProgressIndicator::hideDial(nullptr);
        const json& reply = field(result, RequestResult::kDataKey);
        // Three outcomes: a failed request shows the result's message, a refusal (ifSuccess other
        // than "Y") shows the reply's description, and only an accepted application goes on below.
        if (!RequestResult::isSuccess(result)) {
            Notify::showAlertDialog({}, stringValue(field(result, RequestResult::kMessageKey)));
            return;
        }
        if (stringValue(field(reply, "ifSuccess")) != "Y") {
            Notify::showAlertDialog({}, stringValue(field(reply, "description")));
            return;
        }
        // Set before the screen is looked for, so the traveller's status changes even if the
        // screen was closed meanwhile. Only the alert needs the screen, as its delegate.
        User::sharedInstance()->setFfpStatus("0");
        auto me = weak.lock();
        if (!me) return;
        auto alert = std::make_shared<ui::AlertView>(localized("trip_custCenter_register_03000", "提示"),
                                                     stringValue(field(reply, "value")), me,
                                                     localized("trip_custCenter_register_03011", "确定"));
        alert->setTag(kAppliedAlertTag);
        alert->show();
    });
}

void PlumeraAskForViewController::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    // The tag tells the alert of an accepted application from others; only its button 0 closes the
    // screen.
    if (alert.tag() != kAppliedAlertTag || index != 0) return;
    stopTimer();
    if (auto nav = navigationController()) nav->pop(true);
}

void PlumeraAskForViewController::backPrePage(ui::View* sender) {
    // Leaving ends the countdown at once, without waiting for the destructor.
    stopTimer();
    MyNavigationViewController::backPrePage(sender);
}
