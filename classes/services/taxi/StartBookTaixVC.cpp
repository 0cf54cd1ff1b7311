/*
 * Runs the taxi booking form: two places, a time, a name, a phone number and, for numbers not yet
 * known, a code sent by text message. The addresses live in the shared BookTaxiModel and are shown
 * anew at each appearance; the other fields are copied into it on submit. Submitting goes from
 * commitTaxiOrder, which looks up the position of the start address, to afterGeocoding, which
 * checks the fields and the code, and then to book. The progress indicator stays up along this
 * path until fail or book takes it down.
 */
#include "classes/services/taxi/StartBookTaixVC.h"

#include <chrono>
#include <cmath>

#include "classes/common/DeviceCalendar.h"
#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"
#include "classes/common/controls/Keyboard.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/refdata/location/LocationInfo.h"
#include "classes/refdata/location/LocationManage.h"
#include "classes/refdata/location/LocationNetwork.h"
#include "classes/services/taxi/BookTaxiModel.h"
#include "classes/services/taxi/BookTaxiSuccessVC.h"
#include "classes/services/taxi/ChoiceAddressVC.h"
#include "classes/services/taxi/TaxiService.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Animation.h"

namespace {
// Buttons have no placeholder of their own, so the colour tells a chosen value from a hint: dark
// for a value, grey for a hint.
const ui::Color kDarkText{0.2, 0.2, 0.2, 1};
const ui::Color kPlaceholderText{0.7, 0.7, 0.7, 1};
const ui::Color kCodeBlue{0.1, 0.3, 0.9, 1};

// Wall clock time as seconds with fractions. The countdown subtracts two of these readings, so
// late or skipped timer ticks do not stretch it.
double taxiNowSeconds() {
    return std::chrono::duration<double>(foundation::Clock::current().wallNow().time_since_epoch()).count();
}

std::string formatError() { return localized("trip_taxi_infrastructure_TaxiNetwork_04000", "返回数据格式错误"); }

// The label starts empty, and markLangLable fills it. It spans 10 to 90, where the controls of the
// form begin.
std::shared_ptr<ui::Label> caption(ui::View& parent, double y) {
    auto l = std::make_shared<ui::Label>(ui::Rect(10, y, 80, 40));
    parent.addSubview(l);
    return l;
}
} // namespace

StartBookTaixVC::StartBookTaixVC(std::string nibName) : MyNavigationViewController(std::move(nibName)) {}

StartBookTaixVC::~StartBookTaixVC() {
    // The timer repeats until it is invalidated, so it has to be stopped with the screen.
    if (customTimer_) customTimer_->invalidate();
}

void StartBookTaixVC::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    auto self = selfAs<StartBookTaixVC>();
    const double top = getScreenHeightS();
    // The form scrolls within what shows below the bars.
    scrollView_ = std::make_shared<ui::ScrollView>(ui::Rect(0, top, 320, view()->bounds().height() - 2 * top));
    view()->addSubview(scrollView_);
    // Added first, this clear button lies beneath the other controls and takes the taps that miss
    // them, which closes the keyboard.
    auto background = std::make_shared<ui::Button>(ui::Rect(0, 0, 320, 600));
    background->setBackgroundColor(ui::Color::clear());
    background->addAction(ui::TouchUpInside, ifAlive(self, [](StartBookTaixVC& s) { s.hiddenKeyboard(nullptr); }));
    scrollView_->addSubview(background);

    lstartPlace_ = caption(*scrollView_, 10);
    lendPlace_ = caption(*scrollView_, 55);
    ldate_ = caption(*scrollView_, 100);
    startButton_ = std::make_shared<ui::Button>(ui::Rect(90, 10, 180, 40));
    endButton_ = std::make_shared<ui::Button>(ui::Rect(90, 55, 180, 40));
    // choicePlace reads the tags to learn which button was tapped, since both run the same action.
    startButton_->setTag(kStartTag);
    endButton_->setTag(kEndTag);
    startButton_->setAccessibilityIdentifier("taxiStartPlace");
    endButton_->setAccessibilityIdentifier("taxiEndPlace");
    for (const auto& b : {startButton_, endButton_}) {
        // The button owns this action, so a shared pointer in it would make the button keep itself
        // alive.
        std::weak_ptr<ui::Button> weakButton = b;
        b->addAction(ui::TouchUpInside, ifAlive(self, [weakButton](StartBookTaixVC& s) {
                         if (auto button = weakButton.lock()) s.choicePlace(*button);
                     }));
    }
    convertBtn_ = std::make_shared<ui::Button>(ui::Rect(275, 30, 40, 40));
    convertBtn_->setAccessibilityIdentifier("taxiSwap");
    convertBtn_->setImage(ui::Image::named("convert.png"));
    convertBtn_->addAction(ui::TouchUpInside, ifAlive(self, &StartBookTaixVC::convertAddress));
    dateBtn_ = std::make_shared<ui::Button>(ui::Rect(90, 100, 180, 40));
    dateBtn_->setAccessibilityIdentifier("taxiDate");
    dateBtn_->addAction(ui::TouchUpInside, ifAlive(self, &StartBookTaixVC::datePicker));
    for (const auto& b : {startButton_, endButton_, convertBtn_, dateBtn_}) scrollView_->addSubview(b);

    userInfoBG_ = std::make_shared<ui::View>(ui::Rect(0, 150, 320, 90));
    scrollView_->addSubview(userInfoBG_);
    luserName_ = caption(*userInfoBG_, 0);
    luserNumber_ = caption(*userInfoBG_, 45);
    lcheckMsg_ = caption(*userInfoBG_, 90);
    // Captures by reference, so it must not outlive viewDidLoad. Setting the delegate is what
    // brings didBeginEditing and didEndEditing to this screen.
    auto field = [&](double y, double width, const char* id) {
        auto f = std::make_shared<ui::TextField>(ui::Rect(90, y, width, 40));
        f->setAccessibilityIdentifier(id);
        f->setDelegate(self);
        userInfoBG_->addSubview(f);
        return f;
    };
    textFieldName_ = field(0, 220, "taxiName");
    textFieldTel_ = field(45, 220, "taxiTel");
    textFieldCheckMsg_ = field(90, 120, "taxiCode");
    Keyboard::setTextField(*textFieldName_, 0);
    Keyboard::setTextField(*textFieldTel_, 14);
    Keyboard::setTextField(*textFieldCheckMsg_, 1);
    checkMsgBtn_ = std::make_shared<ui::Button>(ui::Rect(215, 95, 95, 30));
    checkMsgBtn_->setBackgroundColor(kCodeBlue);
    checkMsgBtn_->addAction(ui::TouchUpInside, ifAlive(self, [](StartBookTaixVC& s) {
                                // The request takes the number from the model, where didEndEditing
                                // stores it, so editing is closed before the code is asked for.
                                s.hiddenKeyboard(nullptr);
                                s.sendPhoneVerificationCode();
                            }));
    userInfoBG_->addSubview(checkMsgBtn_);
    commitOrderBtn_ = std::make_shared<ui::Button>(ui::Rect(10, 250, 300, 40));
    commitOrderBtn_->setBackgroundColor(kCodeBlue);
    commitOrderBtn_->setAccessibilityIdentifier("taxiSubmit");
    commitOrderBtn_->addAction(ui::TouchUpInside, ifAlive(self, &StartBookTaixVC::submitOrder));
    scrollView_->addSubview(commitOrderBtn_);
    for (const auto& b : {checkMsgBtn_, commitOrderBtn_}) b->layer().setCornerRadius(3);
    for (const auto& b : {startButton_, endButton_, dateBtn_, checkMsgBtn_, commitOrderBtn_}) b->setExclusiveTouch(true);

    // The form starts without the code row. The call moves the submit button and resizes the
    // group, so these have to exist by now.
    isExistCheckMsg(true);
    markLangLable();
    inputUIArray() = {textFieldName_, textFieldTel_};
    iscnvert_ = false;
    // Makes the first initData drop addresses left over from an earlier booking.
    isfirst_ = true;
}

void StartBookTaixVC::markLangLable() {
    setTitle(localized("trip_taxi_controller_StartBook_04000", "开始预约"));
    lstartPlace_->setText(localized("trip_taxi_controller_StartBook_04001", "出发地"));
    lendPlace_->setText(localized("trip_taxi_controller_StartBook_04002", "到达地"));
    ldate_->setText(localized("trip_taxi_controller_StartBook_04003", "预约时间"));
    luserName_->setText(localized("trip_taxi_controller_StartBook_04004", "预约人"));
    luserNumber_->setText(localized("trip_taxi_controller_StartBook_04005", "联系电话"));
    lcheckMsg_->setText(localized("trip_taxi_controller_StartBook_04006", "短信验证"));
    const std::string required = localized("trip_taxi_controller_StartBook_04008", "必填项");
    for (const auto& f : {textFieldName_, textFieldTel_, textFieldCheckMsg_}) f->setPlaceholder(required);
    // This puts the hint back on the date button, so calling the method after a date was chosen
    // would hide that date while orderInstant_ still holds it.
    dateBtn_->setTitle(localized("trip_taxi_controller_StartBook_04010", "仅限两个月"));
    dateBtn_->setTitleColor(kPlaceholderText);
    checkMsgBtn_->setTitle(localized("trip_taxi_controller_StartBook_04007", "获取验证码"));
    commitOrderBtn_->setTitle(localized("trip_taxi_controller_StartBook_04028", "确定"));
}

void StartBookTaixVC::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    // Runs at each appearance, so an address written to the model while another screen was open
    // shows up on return.
    initData();
}

void StartBookTaixVC::showAddress(ui::Button& button, const std::string& address) {
    if (address.empty()) {
        button.setTitle(localized("trip_taxi_controller_StartBook_04008", "必填项"));
        button.setTitleColor(kPlaceholderText);
    } else {
        button.setTitle(address);
        button.setTitleColor(kDarkText);
    }
}

void StartBookTaixVC::initData() {
    auto model = BookTaxiModel::shareInstance();
    if (isfirst_) {
        isfirst_ = false;
        // The model is shared and outlives this screen. The old destination is dropped, and the
        // start is kept only when isLocationSuccess is set.
        model->endAddress.clear();
        if (!model->isLocationSuccess) model->startAddress.clear();
    }
    // After a swap endButton_ sits in the upper row, so it shows the start address and
    // startButton_ the destination.
    showAddress(iscnvert_ ? *endButton_ : *startButton_, model->startAddress);
    showAddress(iscnvert_ ? *startButton_ : *endButton_, model->endAddress);
    // The length of the countdown, not its current value. countDown does not change it, so a
    // countdown that is running goes on undisturbed.
    counDownTime_ = 60;
    model->loadHistory();
    for (const char* path : {LocationNetwork::kForwardPath, TaxiNetwork::kValidateCodePath, TaxiNetwork::kCheckCodePath,
                             TaxiNetwork::kBookPath})
        addCancalHttpArrWithURLString(path, std::nullopt);
}

void StartBookTaixVC::choicePlace(ui::Button& sender) {
    hiddenKeyboard(nullptr);
    auto choice = std::make_shared<ChoiceAddressVC>("ChoiceAddressVC");
    // The tag names the button and iscnvert_ tells where it sits. After a swap a tap on endButton_
    // compares kEndTag with kEndTag and so picks the start address; before a swap the same tap
    // picks the destination.
    choice->setIsStartVC(sender.tag() == (iscnvert_ ? kEndTag : kStartTag));
    pushIfOnTop(choice);
}

void StartBookTaixVC::convertAddress() {
    const std::string placeholder = localized("trip_taxi_controller_StartBook_04008", "必填项");
    // With both buttons on the hint there is nothing to swap. One filled address is enough to go
    // on.
    if (startButton_->currentTitle() == placeholder && endButton_->currentTitle() == placeholder) return;
    // Both frames are read before the animation, as the first move would otherwise overwrite the
    // position the other button needs.
    const ui::Rect a = startButton_->frame(), b = endButton_->frame();
    ui::Animation::animate(0.3, [s = startButton_, e = endButton_, a, b] {
        s->setFrame(b);
        e->setFrame(a);
    });
    auto model = BookTaxiModel::shareInstance();
    // The buttons trade places but keep their titles, so the addresses and the flag must change
    // together with the frames. With A above B, startButton_ moves down still showing A, while the
    // model now has B as start and A as destination.
    std::swap(model->startAddress, model->endAddress);
    iscnvert_ = !iscnvert_;
}

void StartBookTaixVC::datePicker() {
    earliestDataSheet_ = std::make_shared<ZQActionSheet>(localized("trip_taxi_controller_StartBook_04020", "选择预约时间"),
                                                         selfAs<StartBookTaixVC>(), true, true);
    earliestDataSheet_->setTag(1);
    customDatePicker_ = std::make_shared<ui::DatePicker>(ui::Rect(0, ZQActionSheet::kHeaderHeight, 320, 246));
    customDatePicker_->setMode(ui::DatePickerMode::DateAndTime);
    const auto now = foundation::Clock::current().wallNow();
    // The earliest time is 1800 seconds ahead, half an hour, and the latest 5184000 seconds, which
    // is 60 days. Both are taken from one clock reading made when the sheet opens.
    customDatePicker_->setMinimumDate(now + std::chrono::seconds(1800));
    customDatePicker_->setMaximumDate(now + std::chrono::seconds(5184000));
    customDatePicker_->setLocale(InternationalUtil::getCurrLocale());
    earliestDataSheet_->addContentView(customDatePicker_);
    earliestDataSheet_->showInView(view());
    hiddenKeyboard(nullptr);
}

void StartBookTaixVC::actionSheet(ZQActionSheet& sheet, int buttonIndex) {
    // datePicker makes a new sheet each time it opens, so an answer from any other sheet is
    // ignored.
    if (&sheet != earliestDataSheet_.get()) return;
    sheet.hideMe();
    // Only index 1 takes over the date; other buttons just close the sheet and leave an earlier
    // choice in place.
    if (buttonIndex == 1) confirmTarget();
}

void StartBookTaixVC::confirmTarget() {
    // The moment itself is kept because the booking formats it again in the host's time zone; the
    // text in orderDate_ is what the button shows. The picker must exist, which datePicker sees to
    // before it shows the sheet.
    orderInstant_ = customDatePicker_->date();
    orderDate_ = StringUtil::formatterDateToString(orderInstant_, "yyyy-MM-dd HH:mm:ss");
    dateBtn_->setTitle(*orderDate_);
    dateBtn_->setTitleColor(kDarkText);
}

void StartBookTaixVC::didBeginEditing(ui::TextField& f) {
    // The delegate gets a plain reference, so the matching member is looked up to store a shared
    // pointer.
    for (const auto& field : {textFieldName_, textFieldTel_, textFieldCheckMsg_})
        if (field.get() == &f) currentTextField_ = field;
}

void StartBookTaixVC::didEndEditing(ui::TextField& f) {
    // Only the phone number decides whether a code is needed. An emptied field changes nothing:
    // the model keeps the earlier number and the layout stays.
    if (&f != textFieldTel_.get() || f.text().empty()) return;
    auto model = BookTaxiModel::shareInstance();
    model->userTel = f.text();
    const bool known = model->isContainPhone(model->userTel);
    isExistCheckMsg(known);
    // The input list has to follow the layout, so the code field is in it only while its row
    // shows.
    if (known) inputUIArray() = {textFieldName_, textFieldTel_};
    else inputUIArray() = {textFieldName_, textFieldTel_, textFieldCheckMsg_};
    Keyboard::setTextField(*textFieldTel_, 14);
}

// Passing true hides the code row and closes the gap it leaves; false shows the row and moves the
// submit button down by 50 points.
void StartBookTaixVC::isExistCheckMsg(bool known) {
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{lcheckMsg_, textFieldCheckMsg_, checkMsgBtn_})
        v->setHidden(known);
    auto frame = userInfoBG_->frame();
    // The two fixed rows end at 85, so 90 holds them; the code row runs from 90 to 130 and needs
    // the 140.
    userInfoBG_->setFrame(ui::Rect(frame.origin.x, frame.origin.y, frame.width(), known ? 90 : 140));
    auto submit = commitOrderBtn_->frame();
    // The group starts at 150, so it ends at 240 or 290, and the button keeps 60 points below that
    // edge. Its bottom at 340 or 390 leaves 10 points to the end of the scrolled content.
    commitOrderBtn_->setFrame(ui::Rect(submit.origin.x, known ? 300 : 350, submit.width(), submit.size.height));
    scrollView_->setContentSize({320, known ? 350.0 : 400.0});
}

void StartBookTaixVC::sendPhoneVerificationCode() {
    ProgressIndicator::showDialWithView(view());
    auto self = selfAs<StartBookTaixVC>();
    TaxiService::getPhoneVerificationCode(
        BookTaxiModel::shareInstance()->userTel,
        ifAlive(self, [](StartBookTaixVC& s, const nlohmann::json& reply) {
            ProgressIndicator::hideDialWithView(s.view());
            if (foundation::values::stringValue(foundation::values::field(reply, "ifSuccess")) == "Y") {
                s.alertIfOnTop({}, localized("trip_taxi_controller_StartBook_04022", "验证码已经发送到您的手机，请及时查看!"));
                // The button is disabled before the timer fires, because countDown uses its state
                // to choose which title to write.
                s.checkMsgBtn_->setEnabled(false);
                s.checkMsgBtn_->setBackgroundColor(ui::Color::white(0.8));
                // The start of the countdown must be set before the first tick, which measures the
                // time passed from it.
                s.currentTime_ = taxiNowSeconds();
                // An older timer is stopped first, or two would tick on the same button.
                if (s.customTimer_) s.customTimer_->invalidate();
                s.customTimer_ = foundation::Timer::scheduled(1.0, true, ifAlive(s.selfAs<StartBookTaixVC>(), &StartBookTaixVC::countDown));
                // Fired at once so that the seconds show without waiting for the first interval.
                s.customTimer_->fire();
                return;
            }
            // Three error codes have their own message; any other reply, also one without a code,
            // gets the general one.
            const std::string code = foundation::values::stringValue(foundation::values::field(reply, "errCode"));
            if (code == "ERR990-1002") s.alertIfOnTop({}, localized("trip_taxi_controller_StartBook_04023", "手机号码格式有误！"));
            else if (code == "ERR990-1005")
                s.alertIfOnTop({}, localized("trip_taxi_controller_StartBook_04024", "每天每个手机号最多只能接收5次！"));
            else if (code == "ERR990-1006")
                s.alertIfOnTop({}, localized("trip_taxi_controller_StartBook_04025", "每天每个手机号最多只能接收20次！"));
            else s.alertIfOnTop({}, localized("trip_taxi_controller_StartBook_04026", "获取验证码失败，请稍后再试！"));
        }),
        ifAlive(self, [](StartBookTaixVC& s, const std::string&) {
            ProgressIndicator::hideDialWithView(s.view());
            // The error text is left aside here: a failed request gives the same general message
            // as an unknown refusal.
            s.alertIfOnTop({}, localized("trip_taxi_controller_StartBook_04026", "获取验证码失败，请稍后再试！"));
        }));
}

void StartBookTaixVC::countDown() {
    // The remaining time is worked out from the clock and cut to whole seconds: 12.4 seconds after
    // the start, 60 - 12.4 = 47.6 shows as 47. Once less than one second is left it becomes 0 and
    // the countdown ends.
    const int remaining = static_cast<int>(counDownTime_ - (taxiNowSeconds() - currentTime_));
    const std::string title = std::to_string(remaining) + " " + localized("trip_taxi_controller_StartBook_04027", "秒");
    checkMsgBtn_->setTitle(title, checkMsgBtn_->isEnabled() ? ui::StateNormal : ui::StateDisabled);
    if (remaining < 1) endTimer();
}

// Brings the code button back to its first state. It can be called with no timer running, as
// backPrePage does.
void StartBookTaixVC::endTimer() {
    checkMsgBtn_->setEnabled(true);
    checkMsgBtn_->setBackgroundColor(kCodeBlue);
    const std::string title = localized("trip_taxi_controller_StartBook_04007", "获取验证码");
    checkMsgBtn_->setTitle(title, ui::StateNormal);
    // countDown writes the seconds into the disabled title, so that one has to be reset too, or
    // the next disabling would show an old number.
    checkMsgBtn_->setTitle(title, ui::StateDisabled);
    counDownTime_ = 60;
    if (customTimer_) customTimer_->invalidate();
    customTimer_.reset();
}

void StartBookTaixVC::submitOrder() {
    hiddenKeyboard(nullptr);
    commitTaxiOrder();
}

// The common way out of a submit that cannot go on. The indicator comes down even when the text is
// empty and no alert follows.
void StartBookTaixVC::fail(const std::string& text) {
    ProgressIndicator::hideDialWithView(view());
    if (!text.empty()) alertIfOnTop({}, text);
}

void StartBookTaixVC::commitTaxiOrder() {
    ProgressIndicator::showDialWithView(view());
    auto model = BookTaxiModel::shareInstance();
    // Checked ahead of the other fields because the position lookup needs this address; the rest
    // wait for afterGeocoding.
    if (model->startAddress.empty()) return fail(localized("trip_taxi_controller_StartBook_04015", "请填写出发地"));
    auto self = selfAs<StartBookTaixVC>();
    LocationNetwork::shareInstance()->getAddressListBaiduMapForAddress(
        model->startAddress,
        ifAlive(self, [](StartBookTaixVC& s, const nlohmann::json& reply) {
            if (foundation::values::stringValue(foundation::values::field(reply, "status")) != "0")
                return s.fail(formatError());
            auto manage = LocationManage::shareInstance();
            // The position is written into the shared LocationInfo, which is created here if none
            // has been set.
            if (!manage->calcLocation()) manage->setCalcLocation(std::make_shared<LocationInfo>());
            auto calc = manage->calcLocation();
            // A found address without a position must not go out as a booking without one.
            calc->latitude.clear();
            calc->longitude.clear();
            calc->bindLatData(reply);
            // A reply with status "0" may still lack a position, so both values must have been
            // filled before the booking goes on.
            if (calc->latitude.empty() || calc->longitude.empty()) return s.fail(formatError());
            auto m = BookTaxiModel::shareInstance();
            // The host reads a time without a zone as its own: a phone west of it would
            // otherwise book a car for hours earlier than the moment chosen.
            m->bookDate = s.orderInstant_ ? DeviceCalendar::formatIn(*s.orderInstant_, "yyyy-MM-dd HH:mm:ss",
                                                                      BookTaxiModel::kHostTimeZone)
                                          : "";
            // The fields are read after the lookup has answered, so the checks and the booking use
            // what the form holds at that moment. This also replaces the phone number that
            // didEndEditing stored.
            m->userName = s.textFieldName_->text();
            m->userTel = s.textFieldTel_->text();
            m->checkMsg = s.textFieldCheckMsg_->text();
            m->startLatitude = calc->latitude;
            m->startLongitude = calc->longitude;
            s.afterGeocoding();
        }),
        ifAlive(self, [](StartBookTaixVC& s, const std::string& text) { s.fail(text); }));
}

void StartBookTaixVC::afterGeocoding() {
    auto m = BookTaxiModel::shareInstance();
    // The order decides which message comes first when several values are missing. The date is
    // empty if no time was chosen, so it is caught here as well. The start address is tested
    // again, since the shared model may have changed during the lookup.
    const std::pair<const std::string*, std::string> checks[] = {
        {&m->startAddress, localized("trip_taxi_controller_StartBook_04015", "请填写出发地")},
        {&m->endAddress, localized("trip_taxi_controller_StartBook_04014", "请填写目的地")},
        {&m->bookDate, localized("trip_taxi_controller_StartBook_04016", "请填写用车时间")},
        {&m->userName, localized("trip_taxi_controller_StartBook_04017", "请填写预约人姓名")},
        {&m->userTel, localized("trip_taxi_controller_StartBook_04018", "请填写手机号码")},
    };
    for (const auto& [value, message] : checks)
        if (value->empty()) return fail(message);
    // Numbers this device has booked with go without a code.
    if (m->isContainPhone(m->userTel)) return book();
    // Reached only for a number that isContainPhone does not know.
    if (m->checkMsg.empty()) return fail(localized("trip_taxi_controller_StartBook_04019", "请填写验证码"));
    auto self = selfAs<StartBookTaixVC>();
    TaxiService::checkPhoneVerificationCode(
        m->userTel, m->checkMsg,
        ifAlive(self, [](StartBookTaixVC& s, const nlohmann::json& reply) {
            // The booking waits for the host to accept the code; any answer other than "Y" ends
            // the submit.
            if (foundation::values::stringValue(foundation::values::field(reply, "ifSuccess")) == "Y") return s.book();
            s.fail(localized("trip_taxi_controller_StartBook_04021", "验证码有误请重新输入"));
        }),
        ifAlive(self, [](StartBookTaixVC& s, const std::string& text) { s.fail(text); }));
}

void StartBookTaixVC::book() {
    auto self = selfAs<StartBookTaixVC>();
    TaxiService::commitBooktaxiOrder(
        *BookTaxiModel::shareInstance(),
        ifAlive(self, [](StartBookTaixVC& s, const nlohmann::json& reply) {
            // The order number is stored and saveLocalData runs only after the host has accepted
            // the booking, so a refused one leaves neither behind.
            if (foundation::values::stringValue(foundation::values::field(reply, "ifSuccess")) != "Y")
                return s.fail(formatError());
            auto m = BookTaxiModel::shareInstance();
            m->orderNumber = foundation::values::stringValue(foundation::values::field(reply, "orderNo"));
            m->saveLocalData();
            ProgressIndicator::hideDialWithView(s.view());
            // The success screen is pushed in a later turn of the main queue, and only if this
            // screen is still on top by then.
            foundation::Dispatch::mainAsync(ifAlive(s.selfAs<StartBookTaixVC>(), [](StartBookTaixVC& me) {
                ProgressIndicator::hideDialWithView(me.view());
                me.pushIfOnTop(std::make_shared<BookTaxiSuccessVC>());
            }));
        }),
        ifAlive(self, [](StartBookTaixVC& s, const std::string& text) { s.fail(text); }));
}

void StartBookTaixVC::backPrePage(ui::View* sender) {
    // Stops the countdown before leaving. endTimer sets up the code button again, so the view must
    // have been loaded.
    endTimer();
    MyNavigationViewController::backPrePage(sender);
}
