/*
 * Builds a four-row form in a fixed table and runs the SMS code button through its cycle.
 * viewDidLoad lays out the views and loads both card type lists, cellForRow fills the rows and
 * notes their fields, and a tap on the third row opens a list whose choice comes back through
 * textFromeIndex. The button goes through getLostPWD, sendFindPwd and tmt, after which
 * sleepCloseAlert runs on each tick until the button is enabled again. The button's enabled state,
 * the timer and the shared counter have to change together along that path.
 */
#include "classes/account/plumera/PuluoApplicationViewController.h"

#include <exception>

#include "classes/account/info/CardTypeLists.h"
#include "classes/account/password/PasswordService.h"
#include "classes/account/plumera/SmsCountdownText.h"
#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/common/controls/TableViewSeparatorColorView.h"
#include "classes/screens/FunctionListController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Values.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"

namespace {
using nlohmann::json;
const ui::Color kPuluoTextColor = ui::Color::rgb(68, 68, 68);

// Keeps one name for each entry in the list's order; an empty list gives no names.
std::vector<std::string> puluoNames(const json& list) {
    std::vector<std::string> names;
    for (const auto& e : list) names.push_back(foundation::values::stringValue(foundation::values::field(e, "cardTypeName")));
    return names;
}
} // namespace

PuluoApplicationViewController::PuluoApplicationViewController(std::string nibName)
    : MyNavigationViewController(std::move(nibName)) {}

// The timer repeats, so it has to be stopped here when the screen goes away without backPrePage.
PuluoApplicationViewController::~PuluoApplicationViewController() {
    if (timer_) timer_->invalidate();
}

int& PuluoApplicationViewController::countdown() {
    static int counter = 60;
    return counter;
}

void PuluoApplicationViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    auto self = selfAs<PuluoApplicationViewController>();
    // Four rows of 44 make 176, so the table ends at 196 and the submit button at 220 stands clear
    // below it. With scrolling off, a fifth row would need a taller table and a lower button.
    myTableview_ = std::make_shared<ui::TableView>(ui::Rect(0, 20, 320, 44 * 4));
    myTableview_->setScrollEnabled(false);
    myTableview_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    myTableview_->setDataSource(self);
    myTableview_->setDelegate(self);
    view()->addSubview(myTableview_);
    btnApplication_ = std::make_shared<ui::Button>(ui::Rect(15, 220, 290, 40));
    btnApplication_->setBackgroundImage(ui::Image::named("btnGreenBg.png"));
    view()->addSubview(btnApplication_);
    // Must come after the submit button is made, as it sets that button's title and corners
    // without a null check.
    internationalization();
    // Any language other than "zh-Hans" selects the guoWai list, not only English.
    isInteratiional_ = InternationalUtil::userLanguage() != "zh-Hans";
    toGetCareTypeForGuoNeiList();
    toGetCareTypeForGuoWaiList();
    // The name lists are taken now: a list that comes later from the network is not offered.
    guoNeiNames_ = puluoNames(guoNei_);
    guoWaiNames_ = puluoNames(guoWai_);
}

void PuluoApplicationViewController::internationalization() {
    // Fixed texts of the earlier screen, not translated. The submit button was never wired.
    setTitle("申请成为璞罗会员");
    btnApplication_->setTitle("提交申请");
    btnApplication_->layer().setCornerRadius(3);
    btnApplication_->setClipsToBounds(true);
}

// A cached list is in place when this returns, while a fetch may fill guoNei_ later. Both lists
// are loaded whatever the language, and the choice between them is made in didSelectRow.
void PuluoApplicationViewController::toGetCareTypeForGuoNeiList() {
    if (auto list = CardTypeLists::cached(false)) guoNei_ = *list;
    else toGetCareType();
}

void PuluoApplicationViewController::toGetCareTypeForGuoWaiList() {
    if (auto list = CardTypeLists::cached(true)) guoWai_ = *list;
    else toGetCareTypeForGuoWai();
}

void PuluoApplicationViewController::toGetCareType() {
    CardTypeLists::fetch(false, ifAlive(selfAs<PuluoApplicationViewController>(),
                                   [](PuluoApplicationViewController& me, const json& list) { me.guoNei_ = list; }));
}

void PuluoApplicationViewController::toGetCareTypeForGuoWai() {
    CardTypeLists::fetch(true, ifAlive(selfAs<PuluoApplicationViewController>(),
                                   [](PuluoApplicationViewController& me, const json& list) { me.guoWai_ = list; }));
}

std::shared_ptr<ui::View> PuluoApplicationViewController::createCellSeparator(ui::Rect frame) {
    return TableViewSeparatorColorView::setTableViewSeparatorColor(frame);
}

std::shared_ptr<ui::TextField> PuluoApplicationViewController::createTextField(ui::Rect frame) {
    auto field = std::make_shared<ui::TextField>(frame);
    field->setFont(ui::Font::system(16));
    field->setTextColor(kPuluoTextColor);
    field->setDelegate(selfAs<PuluoApplicationViewController>());
    return field;
}

int PuluoApplicationViewController::numberOfSections(ui::TableView&) { return 1; }
// The count has to agree with the widths array and the switch in cellForRow.
int PuluoApplicationViewController::numberOfRows(ui::TableView&, int section) { return section == 0 ? 4 : 0; }

// A cell is emptied and filled again on every call, so each call makes a new field and points the
// matching member at it. Those members are weak and do not keep a field alive, which is why their
// users lock them and check for null.
std::shared_ptr<ui::TableViewCell> PuluoApplicationViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    auto cell = t.dequeueReusableCell("Cell");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "Cell");
    cell->setBackgroundColor(ui::Color::white());
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto content = cell->contentView();
    // Loops over a copy, because removing a child changes the list of subviews being walked.
    for (auto child : std::vector<std::shared_ptr<ui::View>>(content->subviews())) child->removeFromSuperview();
    auto label = std::make_shared<ui::Label>(ui::Rect(15, 2, 90, 42));
    label->setFont(ui::Font::system(16));
    label->setTextColor(kPuluoTextColor);
    content->addSubview(label);
    const int row = ip.row;
    // Indexed by row, so only rows 0 to 3 are valid. The code row is narrower to leave room for
    // the SMS button: its field ends at 110 + 99 = 209 and the button starts at 223.
    const double widths[] = {210, 99, 200, 200};
    auto field = createTextField(ui::Rect(110, 4, widths[row], 41));
    field->setTag(row);
    field->setReturnKeyType(row == 3 ? ui::ReturnKeyType::Done : ui::ReturnKeyType::Next);
    content->addSubview(field);
    switch (row) {
    case 0:
        label->setText("手机号");
        field->setPlaceholder("请输入您的手机号码");
        field->setKeyboardType(ui::KeyboardType::NumberPad);
        txtPhone_ = field;
        // The first row also draws a line along its top, and the last row's bottom line runs the
        // full width, which frames the form; the lines between rows start at 10.
        content->addSubview(createCellSeparator({0, 0, 320, 1}));
        content->addSubview(createCellSeparator({10, 43, 310, 1}));
        break;
    case 1:
        label->setText(localized("trip_custCenter_password_01017", "验证码"));
        field->setPlaceholder(localized("trip_custCenter_password_01014", "必填项"));
        field->setKeyboardType(ui::KeyboardType::ASCIICapable);
        txtVerificationCode_ = field;
        // The button is made once and put into each rebuilt cell, so its disabled state and
        // countdown title survive a reload of the row.
        createVerifySMSBtn();
        content->addSubview(btnSendVerificationSMS_);
        content->addSubview(createCellSeparator({10, 43, 310, 1}));
        break;
    case 2: {
        label->setText("证件类型");
        field->setPlaceholder(localized("trip_custCenter_password_01014", "必填项"));
        // The type is not typed in: its text comes only from the list that didSelectRow opens.
        field->setEnabled(false);
        auto arrow = std::make_shared<ui::ImageView>(ui::Image::named("arrow_common.png"));
        arrow->setFrame({296, 16, 8, 13});
        content->addSubview(arrow);
        txtCardType_ = field;
        content->addSubview(createCellSeparator({10, 43, 310, 1}));
        break;
    }
    default:
        label->setText("证件号码");
        field->setPlaceholder("请输入您的证件号码");
        field->setSecureTextEntry(true);
        txtCardNo_ = field;
        content->addSubview(createCellSeparator({0, 43, 320, 1}));
        break;
    }
    return cell;
}

// Only the document type row reacts. The names offered are whatever the two name vectors hold, so
// the list may be empty.
void PuluoApplicationViewController::didSelectRow(ui::TableView&, ui::IndexPath ip) {
    if (ip.row != 2) return;
    hideKeyboard();
    auto list = std::make_shared<FunctionListController>();
    list->delegate = selfAs<PuluoApplicationViewController>();
    list->setTitle(localized("trip_frequentFlyer_controller_030015", "选择证件类型"));
    list->tableIndex = ip.row;
    list->listArray = isInteratiional_ ? guoWaiNames_ : guoNeiNames_;
    list->isCountry = false;
    if (auto nav = navigationController()) nav->push(list, true);
}

// The index is ignored because a single row opens the list. The field is locked first, since its
// cell may have been rebuilt or released while the list was showing.
void PuluoApplicationViewController::textFromeIndex(const std::string& text, int) {
    if (auto field = txtCardType_.lock()) field->setText(text);
}

void PuluoApplicationViewController::createVerifySMSBtn() {
    // Without this return, a rebuilt row would get a second, enabled button while the countdown
    // still wrote to the member.
    if (btnSendVerificationSMS_) return;
    btnSendVerificationSMS_ = std::make_shared<ui::Button>(ui::Rect(223, 10, 88, 26));
    btnSendVerificationSMS_->setBackgroundImage(ui::Image::named("btnBlueBg.png"));
    btnSendVerificationSMS_->layer().setCornerRadius(5);
    btnSendVerificationSMS_->setClipsToBounds(true);
    btnSendVerificationSMS_->setTitle(localized("trip_custCenter_password_01020", "发送验证短信"));
    btnSendVerificationSMS_->setTitleColor(ui::Color::white());
    btnSendVerificationSMS_->titleLabel()->setFont(ui::Font::system(13));
    btnSendVerificationSMS_->setExclusiveTouch(true);
    btnSendVerificationSMS_->addAction(
        ui::TouchUpInside, ifAlive(selfAs<PuluoApplicationViewController>(), &PuluoApplicationViewController::getLostPWD));
}

void PuluoApplicationViewController::hideKeyboard() { view()->endEditing(true); }

// The button is disabled before anything else, so a second tap cannot start another request. It is
// enabled again at once for an empty number, after a failed request, or when the countdown ends.
void PuluoApplicationViewController::getLostPWD() {
    btnSendVerificationSMS_->setEnabled(false);
    hideKeyboard();
    auto phone = txtPhone_.lock();
    // Only a missing field or empty text is refused; the form of the number is not checked here.
    if (!phone || phone->text().empty()) {
        Notify::showAlertDialog({}, localized("trip_custCenter_password_01000", "提示"),
                                localized("trip_custCenter_password_01021", "请输入手机号码!"));
        btnSendVerificationSMS_->setEnabled(true);
        return;
    }
    ProgressIndicator::showDial(view());
    sendFindPwd();
}

void PuluoApplicationViewController::sendFindPwd() {
    btnSendVerificationSMS_->setEnabled(false);
    auto phone = txtPhone_.lock();
    auto self = selfAs<PuluoApplicationViewController>();
    PasswordService::sendSmsCodeForForget(
        phone ? phone->text() : std::string(),
        ifAlive(self,
                [](PuluoApplicationViewController& me, const json&) {
                    Notify::showAlertDialog({}, localized("trip_custCenter_password_01000", "提示"),
                                            localized("trip_custCenter_password_01030",
                                                      "验证码已发送,请注意查收,如果没有收到,您可以在60秒后重新获取"));
                    // The button stays disabled after success, and the countdown takes over the
                    // task of enabling it.
                    me.tmt();
                }),
        ifAlive(self, [](PuluoApplicationViewController& me, const std::string& text) {
            // No countdown starts after a failure, so the traveller can ask again at once.
            me.btnSendVerificationSMS_->setEnabled(true);
            Notify::showAlertDialog({}, text);
        }));
    ProgressIndicator::hideDial(view());
}

void PuluoApplicationViewController::tmt() {
    countdown() = 60;
    // An earlier timer is stopped before it is replaced; otherwise both would lower the counter
    // and the seconds would run too fast.
    if (timer_) timer_->invalidate();
    // The screen owns the timer, so a strong reference in its block would keep the two alive
    // together and the destructor would not run.
    std::weak_ptr<PuluoApplicationViewController> weak = selfAs<PuluoApplicationViewController>();
    timer_ = foundation::Timer::scheduled(1.0, true, [weak] {
        if (auto me = weak.lock()) me->sleepCloseAlert();
    });
}

void PuluoApplicationViewController::sleepCloseAlert() {
    try {
        // The old value decides and the lowered one is shown. From 60, the first tick has c = 60
        // and shows 59, the sixtieth has c = 1 and shows 0, and the sixty-first has c = 0 and
        // enables the button. The counter is then -1, which does no harm because tmt sets it to 60
        // again.
        const int c = countdown()--;
        if (c > 0) {
            // The title is set for the disabled state only, so the normal title needs no restoring
            // when the button is enabled.
            btnSendVerificationSMS_->setTitle(smsCountdownText(countdown()), ui::StateDisabled);
            return;
        }
        if (timer_) timer_->invalidate();
        timer_.reset();
        btnSendVerificationSMS_->setEnabled(true);
    } catch (const std::exception& e) {
        btnSendVerificationSMS_->setEnabled(true);
        Notify::showAlertDialog({}, e.what());
    }
}

// The timer is stopped before the base class leaves the page, so no tick changes the button of a
// screen being left.
void PuluoApplicationViewController::backPrePage(ui::View* sender) {
    if (timer_) timer_->invalidate();
    timer_.reset();
    MyNavigationViewController::backPrePage(sender);
}
