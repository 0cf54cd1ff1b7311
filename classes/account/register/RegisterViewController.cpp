/*
 * Runs the registration screen, a table whose input rows switch between a plain account form and a
 * Plumera application. didEndEditing copies typed text into registArguments_, which the checks and
 * both requests read, so editing must end before anything is checked or sent; registBtnClick and
 * sendCode therefore call hideKeyboard first. Cells are built anew when the table asks and
 * refilled from the stored values. Both submissions end in registered(), whose alert leads to
 * clickedButtonAtIndex and off the screen. Replies hold the screen weakly, so one that has closed
 * is not touched.
 */
#include "classes/account/register/RegisterViewController.h"

#include "classes/account/AccountChecks.h"
#include "classes/account/User.h"
#include "classes/account/coupon/CouponService.h"
#include "classes/account/login/RememberedLogin.h"
#include "classes/account/password/PasswordService.h"
#include "classes/account/password/SmsCountdown.h"
#include "classes/account/plumera/PlumeraDataCenter.h"
#include "classes/account/plumera/PlumeraEngine.h"
#include "classes/account/register/QuickRegistCell.h"
#include "classes/account/register/RegistDataCenter.h"
#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/RequestResult.h"
#include "classes/common/StringUtil.h"
#include "classes/common/Utf8.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/common/controls/TableViewSeparatorColorView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {
using foundation::values::field;
using foundation::values::stringValue;

std::string registerTip() { return localized("trip_custCenter_register_01000", "提示"); }
std::string registerPasswordTip() { return localized("trip_custCenter_password_01000", "提示"); }
std::string registerSendTitle() { return localized("trip_custCenter_password_01020", "发送验证短信"); }

// Taps on controls are theirs: the tap that closes the keyboard takes only the rest.
class IgnoreControls : public ui::GestureRecognizerDelegate {
public:
    bool shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& t) override {
        // The walk goes from the touched view up through its parents, so a touch on the label
        // inside a button counts as the button's.
        for (auto v = t.view.lock(); v; v = v->superview())
            if (dynamic_cast<ui::Control*>(v.get())) return false;
        return true;
    }
};

std::shared_ptr<ui::Label> registerLabel(ui::Rect frame, const std::string& text, double size, ui::Color colour, int lines) {
    auto l = std::make_shared<ui::Label>(frame);
    l->setText(text);
    l->setFont(ui::Font::system(size));
    l->setTextColor(colour);
    l->setNumberOfLines(lines);
    return l;
}

// A resident identity card: 18 characters with the birth date at 7-14, or 15 with "19" and
// the date at 7-12. The check digit is not verified.
bool registerIsIdentityCard(const std::string& number) {
    const auto chars = utf8Characters(number);
    // Positions are zero-based and join does no range check; the length tests below guard it.
    // "AAAAAA19900307BBBB" gives "19900307" from join(6, 8), and the short form "AAAAAA900307BBB"
    // gives "900307", which becomes the same date once "19" is put in front.
    auto join = [&](std::size_t from, std::size_t n) {
        std::string s;
        for (std::size_t i = from; i < from + n; ++i) s += chars[i];
        return s;
    };
    if (chars.size() == 18) return StringUtil::verdictDateCriterion(join(6, 8));
    if (chars.size() == 15) return StringUtil::verdictDateCriterion("19" + join(6, 6));
    return false;
}

// The rules both modes check first: name, phone, phone length, code.
bool registerCheckCommon(const RegisterArguments& a) {
    // The chain stops at the first failure, so a form with several gaps shows one alert at a time.
    // The phone's length is measured after trimming: 11 digits with a space on each side count as
    // 11, not 13.
    if (StringUtil::isEmpty(a.txtName)) {
        Notify::showAlertDialog({}, registerTip(), localized("trip_custCenter_register_01012", "请输入您的姓名"));
    } else if (StringUtil::isEmpty(a.txtPhone)) {
        Notify::showAlertDialog({}, registerTip(), localized("trip_custCenter_register_01006", "请输入您的手机号码"));
    } else if (!accountchecks::isPhoneLength(StringUtil::trim(a.txtPhone))) {
        Notify::showAlertDialog({}, registerPasswordTip(),
                                localized("trip_custCenter_password_01034", "手机号长度只能是11位或12位!"));
    } else if (StringUtil::isEmpty(a.txtVerifyCode)) {
        Notify::showAlertDialog({}, registerTip(), localized("trip_custCenter_register_01014", "请输入验证码"));
    } else {
        return true;
    }
    return false;
}
} // namespace

RegisterViewController::RegisterViewController() : MyNavigationViewController("RegisterViewController") {}

RegisterViewController::~RegisterViewController() {
    // The timers exist only once viewDidLoad has run, so a screen destroyed before its view was
    // loaded has none to stop.
    if (timer_) timer_->stop();
    if (plumeraTimer_) plumeraTimer_->stop();
}

void RegisterViewController::writeData(bool flag, const std::string& key) {
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setBool(flag, key);
    defaults.synchronize();
}

std::shared_ptr<ui::Button> RegisterViewController::makeSmsButton(bool plumera) {
    auto b = SmsCountdown::sendButton(ui::Rect(222, 9, 88, 26), registerSendTitle());
    // The plain button starts visible and the Plumera one hidden; inputRow and changePlumeraSwitch
    // set both again from the current mode.
    b->setHidden(plumera);
    b->setAccessibilityIdentifier(plumera ? "plumeraSendVerifyCodeBtn" : "btnSendVerificationSMS");
    auto self = selfAs<RegisterViewController>();
    // The mode is captured by value, so each button asks for its own kind of code whatever the
    // switch shows at the time of the tap.
    b->addAction(ui::TouchUpInside, ifAlive(self, [plumera](RegisterViewController& s) { s.sendCode(plumera); }));
    return b;
}

void RegisterViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    auto self = selfAs<RegisterViewController>();
    // A screen height of 480 gives a table of 416; anything taller gives 504.
    const double height = getScreenHeight() > 480 ? 504 : 416;
    tableView_ = std::make_shared<ui::TableView>(ui::Rect(0, 0, 320, height));
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setShowsVerticalScrollIndicator(false);
    tableView_->setBackgroundColor(ui::Color::rgb(244, 244, 247));
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    view()->addSubview(tableView_);
    setTitle(localized("trip_custCenter_register_01001", "快速注册"));
    registArguments_ = RegisterArguments();

    registerBtn_ = std::make_shared<ui::Button>(ui::Rect(15, 60, 290, 44));
    registerBtn_->setTitle(localized("trip_custCenter_register_01023", "注 册"));
    registerBtn_->titleLabel()->setFont(ui::Font::boldSystem(18));
    registerBtn_->setTitleColor(ui::Color::white());
    registerBtn_->setBackgroundImage(ui::Image::named("btnGreenBg.png"));
    registerBtn_->layer().setCornerRadius(3);
    registerBtn_->addAction(ui::TouchUpInside, ifAlive(self, [](RegisterViewController& s) { s.registBtnClick(); }));

    std::weak_ptr<RegisterViewController> weak = self;
    // The tip is looked up off the main thread, so the form appears without waiting for it. Only a
    // weak pointer goes along, so the lookup does not keep a closed screen alive.
    foundation::Dispatch::globalAsync([weak] { seyFrameAgin(weak); });
    getCardType();
    btnSendVerificationSMS_ = makeSmsButton(false);
    plumeraSendVerifyCodeBtn_ = makeSmsButton(true);
    // Each countdown is tied to its button, so the buttons must be made first. With one countdown
    // per mode, a wait started in one mode does not hold up the other mode's button.
    timer_ = std::make_shared<SmsCountdown>(btnSendVerificationSMS_,
                                            localized("trip_custCenter_register_01011", "发送验证短信"));
    plumeraTimer_ = std::make_shared<SmsCountdown>(plumeraSendVerifyCodeBtn_,
                                                   localized("trip_custCenter_register_01011", "发送验证短信"));

    // The delegate has no state, so one object serves every instance of this screen. Being static,
    // it stays alive after this method returns, whether or not the recognizer owns its delegate.
    static const auto ignoreControls = std::make_shared<IgnoreControls>();
    auto tap = std::make_shared<ui::TapGestureRecognizer>(
        [weak](ui::GestureRecognizer&) {
            if (auto s = weak.lock()) s->hideKeyboard();
        });
    // Touches still reach the table when the tap is recognized, so closing the keyboard does not
    // swallow them.
    tap->setCancelsTouchesInView(false);
    tap->setDelegate(ignoreControls);
    view()->addGestureRecognizer(tap);
    tableView_->reloadData();
}

void RegisterViewController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    // clickAddCardTypeBtn disables this button before opening the picker; coming back to the
    // screen makes it usable again. It is null until a Plumera row 4 has been built.
    if (addCardTypeBtn_) addCardTypeBtn_->setEnabled(true);
}

// ---- the list ----------------------------------------------------------------------------------

int RegisterViewController::numberOfSections(ui::TableView&) { return 3; }

int RegisterViewController::numberOfRows(ui::TableView&, int section) {
    // Section 0 holds the tip and the Plumera switch, section 1 a description and five inputs,
    // section 2 the register button. Any other section gets 0 rows instead of reading past the
    // array.
    static const int rows[] = {2, 6, 1};
    return section >= 0 && section < 3 ? rows[section] : 0;
}

double RegisterViewController::heightForRow(ui::TableView&, ui::IndexPath ip) {
    // The tip row is the one row whose height changes while the screen is open, so
    // drawlableParmark has to reload it after setting tipHeight_.
    if (ip.section == 0) return ip.row == 0 ? tipHeight_ : 44;
    if (ip.section == 1) return ip.row == 0 ? 66 : 44;
    return 150;
}

std::shared_ptr<ui::TableViewCell> RegisterViewController::cellForRow(ui::TableView&, ui::IndexPath ip) {
    // Rows 1 to 5 of the middle section are inputs. Everything below uses the same cell class with
    // its input hidden and adds its own content.
    if (ip.section == 1 && ip.row > 0) return inputRow(ip.row);
    auto cell = QuickRegistCell::create();
    cell->hideInput();
    const auto grey = ui::Color::white(0.4);
    if (ip.section == 0 && ip.row == 0) {
        cell->setBackgroundColor(ui::Color::rgb(244, 244, 247));
        // The height doubles as a flag: drawlableParmark raises it above kTipHeight only when
        // there is a remark to show, so at the initial height the row stays blank.
        if (tipHeight_ != kTipHeight) cell->contentView()->addSubview(registerLabel(ui::Rect(15, 0, 290, tipHeight_), remark_, 13, grey, 3));
    } else if (ip.section == 0) {
        cell->contentView()->addSubview(std::make_shared<ui::ImageView>(ui::Image::named("Plumera.png")));
        cell->contentView()->addSubview(
            registerLabel(ui::Rect(45, 0, 200, 44),
                  localized("trip_home_controller_UserCenterAskForVC_01002", "立即申请成为璞罗会员"), 15,
                  ui::Color::rgb(133, 115, 53), 1));
        plumeraSwitch_ = std::make_shared<ui::Switch>(ui::Rect(255, 7, 51, 31));
        // The switch is a new object each time this row is built. isRegisterPlumera_ carries its
        // state over, including across the reload that changePlumeraSwitch itself starts.
        plumeraSwitch_->setOn(isRegisterPlumera_);
        plumeraSwitch_->addAction(ui::ValueChanged, ifAlive(selfAs<RegisterViewController>(),
                                                            [](RegisterViewController& s) { s.changePlumeraSwitch(); }));
        cell->contentView()->addSubview(plumeraSwitch_);
    } else if (ip.section == 1) {
        cell->setBackgroundColor(ui::Color::rgb(244, 244, 247));
        cell->contentView()->addSubview(registerLabel(
            ui::Rect(15, 0, 290, 66),
            localized("trip_custCenter_register_controller_RegisterAskForVC_01001",
                      "为岚羽航空常旅客打造的璞罗会员积分计划，拥有更高比例的积分返还，更灵活的兑换方式"),
            13, grey, 2));
    } else {
        cell->setBackgroundColor(ui::Color::rgb(244, 244, 247));
        // The password rule is left out in Plumera mode because that form has no password rows.
        if (!isRegisterPlumera_)
            cell->contentView()->addSubview(registerLabel(ui::Rect(15, 5, 290, 40), accountchecks::passwordRuleText(), 13, grey, 2));
        // There is a single register button for the life of the screen, so it is taken out of the
        // previous cell before it moves into the new one.
        registerBtn_->removeFromSuperview();
        cell->contentView()->addSubview(registerBtn_);
    }
    return cell;
}

std::shared_ptr<QuickRegistCell> RegisterViewController::inputRow(int row) {
    struct Row {
        const char* titleKey;
        const char* title;
        const char* placeholderKey;
        const char* placeholder;
    };
    static const Row common[] = {
        {},
        {"trip_custCenter_register_01003", "姓名", "trip_custCenter_register_01004", "请输入您的姓名"},
        {"trip_custCenter_password_01015", "手机号码", "trip_custCenter_register_01006", "请输入您的手机号码"},
        {"trip_custCenter_register_01007", "验证码", "trip_custCenter_register_01008", "必填项"}};
    static const Row plumera[] = {
        {"trip_home_controller_PlumeraAskForVC_01005", "证件类型", "trip_home_controller_PlumeraAskForVC_01002",
         "请选择你的证件类型"},
        {"trip_home_controller_PlumeraAskForVC_01006", "证件号码",
         "trip_custCenter_register_controller_RegisterAskForVC_01002", "请输入你的证件号码"}};
    static const Row plain[] = {
        {"trip_custCenter_register_01009", "密码", "trip_custCenter_register_01008", "必填项"},
        {"trip_custCenter_register_01010", "确认密码", "trip_custCenter_register_01008", "必填项"}};
    // The empty first entry of common lets the row number index it directly, while rows 4 and 5
    // are shifted by 4 into the mode's own table. Row 5 thus reads plumera[1], the document
    // number, or plain[1], the repeated password. Only rows 1 to 5 are valid here.
    const Row& r = row <= 3 ? common[row] : (isRegisterPlumera_ ? plumera : plain)[row - 4];

    auto cell = QuickRegistCell::create();
    cell->captionLabel()->setText(localized(r.titleKey, r.title));
    auto f = cell->myTextField();
    f->setPlaceholder(localized(r.placeholderKey, r.placeholder));
    // The tag equals the row number. didEndEditing, shouldReturn and fields_ all rely on that to
    // know which value a field holds.
    f->setTag(row);
    f->setDelegate(selfAs<RegisterViewController>());
    f->setReturnKeyType(row == 5 ? ui::ReturnKeyType::Done : ui::ReturnKeyType::Next);
    switch (row) {
    case 1: f->setText(registArguments_.txtName); break;
    case 2:
        f->setKeyboardType(ui::KeyboardType::NumberPad);
        f->setText(registArguments_.txtPhone);
        break;
    case 3:
        f->setKeyboardType(ui::KeyboardType::ASCIICapable);
        // The field ends at 105 + 112 = 217, which leaves room for the send button starting at
        // 222.
        f->setFrame(ui::Rect(105, 4, 112, 36));
        // The code comes from the store of the current mode, so a code typed for a plain
        // registration does not show up in the Plumera form.
        f->setText(rememberedCode(isRegisterPlumera_));
        // Both buttons move into the new cell and visibility alone tells the modes apart. They
        // outlive the cells, so a countdown running on one of them survives a table reload.
        for (const auto& b : {btnSendVerificationSMS_, plumeraSendVerifyCodeBtn_}) {
            b->removeFromSuperview();
            cell->contentView()->addSubview(b);
        }
        btnSendVerificationSMS_->setHidden(isRegisterPlumera_);
        plumeraSendVerifyCodeBtn_->setHidden(!isRegisterPlumera_);
        break;
    case 4:
        if (isRegisterPlumera_) {
            f->setText(cardType_ ? cardType_->cardTypeName.value_or("") : "");
            // The type comes from the picker: the field takes no typing.
            addCardTypeBtn_ = std::make_shared<ui::Button>(f->frame());
            addCardTypeBtn_->setAccessibilityIdentifier("addCardTypeBtn");
            addCardTypeBtn_->addAction(ui::TouchUpInside, ifAlive(selfAs<RegisterViewController>(),
                                                                  [](RegisterViewController& s) { s.clickAddCardTypeBtn(); }));
            cell->contentView()->addSubview(addCardTypeBtn_);
            cell->contentView()->addSubview(TableViewSeparatorColorView::setTableViewRightArrow(15));
        } else {
            f->setSecureTextEntry(true);
            // Refilling from the record keeps a typed password when the row is rebuilt, for
            // instance after switching to Plumera and back.
            f->setText(registArguments_.txtPassword);
        }
        break;
    default:
        if (isRegisterPlumera_) {
            f->setKeyboardType(ui::KeyboardType::ASCIICapable);
            f->setText(registArguments_.cardNo);
        } else {
            f->setSecureTextEntry(true);
            f->setText(registArguments_.txtAffirmPwd);
        }
        break;
    }
    // Only the newest field of a row is kept, so later reads and writes, such as the type name set
    // in callBack, go to the field now in use.
    fields_[row] = f;
    return cell;
}

std::shared_ptr<ui::TextField> RegisterViewController::fieldWithTag(int tag) const {
    // Slot 0 has no input, because row 0 is the description. A valid tag still gives null until
    // its row has been built.
    return tag >= 1 && tag <= 5 ? fields_[tag] : nullptr;
}

std::shared_ptr<ui::View> RegisterViewController::createCellSeparator() {
    return TableViewSeparatorColorView::setTableViewSeparatorColor(ui::Rect(0, 43, 320, 1));
}

void RegisterViewController::registerSubmitOrderNeedCancelURL() {
    addCancalHttpArrWithURLString("tovane3g/remote/wr/act.wr?action=movieStar", std::nullopt);
    addCancalHttpArrWithURLString("ZOzedevidIruvurir/m/applyPumhRemote/applyPumh", std::nullopt);
    addCancalHttpArrWithURLString("tovane3g/remote/wr/custManage.wr?action=getValidateCode", std::nullopt);
}

// ---- input -------------------------------------------------------------------------------------

void RegisterViewController::refInputUIArray() {
    auto& inputs = inputUIArray();
    inputs.clear();
    for (int tag : {1, 2, 3, 4, 5}) {
        // In Plumera mode row 4 is covered by the picker button and takes no typing, so it is not
        // among the keyboard inputs.
        if (tag == 4 && isRegisterPlumera_) continue;
        if (fields_[tag]) inputs.push_back(fields_[tag]);
    }
}

bool RegisterViewController::shouldBeginEditing(ui::TextField& field) {
    // The list is rebuilt at each start of editing because a table reload replaces the fields it
    // points to.
    refInputUIArray();
    isKeyboardShow_ = true;
    MyNavigationViewController::shouldBeginEditing(field);
    return true;
}

void RegisterViewController::didEndEditing(ui::TextField& field) {
    const std::string text = field.text();
    switch (field.tag()) {
    case 1: registArguments_.txtName = text; break;
    case 2: registArguments_.txtPhone = text; break;
    case 3:
        registArguments_.txtVerifyCode = text;
        // The code is stored twice: in the record that is checked and sent, and in the mode's own
        // store that refills the field when the row is rebuilt.
        rememberedCode(isRegisterPlumera_) = text;
        break;
    case 4:
        // In Plumera mode field 4 shows the document type, which callBack records. Without this
        // test the type's name could end up as the password.
        if (!isRegisterPlumera_) registArguments_.txtPassword = text;
        break;
    case 5:
        if (isRegisterPlumera_) registArguments_.cardNo = text;
        else registArguments_.txtAffirmPwd = text;
        break;
    default: break;
    }
}

bool RegisterViewController::shouldReturn(ui::TextField& field) {
    // From the code field, Plumera mode jumps from 3 to 5, past the picker row; plain mode goes
    // from 3 to 4. Tag 5 would give 6, beyond the last input, so the test for a tag below 5 must
    // come before fields_ is read.
    const int next = field.tag() == 3 && isRegisterPlumera_ ? 5 : field.tag() + 1;
    if (field.tag() < 5 && fields_[next]) fields_[next]->becomeFirstResponder();
    else hideKeyboard();
    return true;
}

void RegisterViewController::hideKeyboard() {
    isKeyboardShow_ = false;
    // Ending the editing makes the active field give up focus, which runs didEndEditing and stores
    // its text. The view is used only once loaded, since closing the keyboard is no reason to load
    // it.
    if (isViewLoaded()) view()->endEditing(true);
    if (keyBoardDownBtn()) keyBoardDownBtn()->setHidden(true);
}

void RegisterViewController::willBeginDragging(ui::ScrollView&) { hideKeyboard(); }

void RegisterViewController::changePlumeraSwitch() {
    hideKeyboard();
    // rememberedCode picks its store by the mode, so the old code must be saved before
    // isRegisterPlumera_ changes. If 1234 is typed in plain mode, it goes to the plain store, the
    // Plumera store supplies the new txtVerifyCode, and switching back restores 1234.
    rememberedCode(isRegisterPlumera_) = fields_[3] ? fields_[3]->text() : std::string();
    isRegisterPlumera_ = plumeraSwitch_ && plumeraSwitch_->isOn();
    // The code sent with the form is the one the new mode's field shows.
    registArguments_.txtVerifyCode = rememberedCode(isRegisterPlumera_);
    btnSendVerificationSMS_->setHidden(isRegisterPlumera_);
    plumeraSendVerifyCodeBtn_->setHidden(!isRegisterPlumera_);
    // The reload rebuilds rows 4 and 5 for the new mode and adds or removes the password rule.
    // Name and phone are shared by both modes and stay as typed.
    tableView_->reloadData();
}

void RegisterViewController::getCardType() {
    auto local = CardType::localCardTypes("100");
    // Without a local list cardType_ stays unset, and vefiryPlumeraFieldValue then asks for a
    // type. Otherwise the first entry becomes the default choice.
    if (!local || local->empty()) return;
    cardTypeList_ = *local;
    cardType_ = cardTypeList_.front();
    registArguments_.cardTypeId = std::to_string(cardType_->cardTypeId);
}

void RegisterViewController::clickAddCardTypeBtn() {
    // The button is disabled at once, so a second tap during the delay or the push cannot open
    // another picker; viewWillAppear enables it again.
    if (addCardTypeBtn_) addCardTypeBtn_->setEnabled(false);
    if (isKeyboardShow_) {
        hideKeyboard();
        // With the keyboard up, the push waits 0.3 seconds so that the keyboard can close first.
        // ifAlive drops the step if the screen has gone by then.
        foundation::Dispatch::after(0.3, ifAlive(selfAs<RegisterViewController>(),
                                                 [](RegisterViewController& s) { s.goToCardTypeSelectVC(); }));
        return;
    }
    goToCardTypeSelectVC();
}

void RegisterViewController::goToCardTypeSelectVC() {
    auto picker = std::make_shared<CardTypeSelectViewController>();
    picker->setCallBackDelegate(std::static_pointer_cast<CardTypeViewCallBackDelegate>(selfAs<RegisterViewController>()));
    picker->setCardTypeRequestPragram("100");
    // The picker receives the current choice and list, and reports the new ones through callBack.
    picker->setCardType(cardType_);
    picker->setCardTypeList(cardTypeList_);
    pushIfOnTop(picker);
}

void RegisterViewController::callBack(const CardType& cardType, const CardType::List& cardTypeList) {
    cardType_ = cardType;
    cardTypeList_ = cardTypeList;
    // The type is held in two places that must change together: the checks and the row read
    // cardType_, while the request reads cardTypeId from the record.
    registArguments_.cardTypeId = std::to_string(cardType.cardTypeId);
    // In plain mode field 4 is the password field, so the type's name must not be written there.
    if (fields_[4] && isRegisterPlumera_) fields_[4]->setText(cardType.cardTypeName.value_or(""));
}

void RegisterViewController::seyFrameAgin(const std::weak_ptr<RegisterViewController>& screen) {
    SysParm arg;
    arg.paraKey = CouponService::kRegisterTipCoupon;
    std::string value, remark;
    // This runs on a background thread, where an exception that escaped would end the program.
    // After a failure both strings stay empty, and drawlableParmark then leaves the row unchanged.
    try {
        const SysParm found = CouponService::getInstance()->getSysParmByKey(arg);
        value = found.paraValue;
        remark = found.remark;
    } catch (const std::exception&) {
        // No tip: the row stays empty.
    }
    // The view may be changed only on the main thread, so the strings are copied into the queued
    // step, which locks the screen there and does nothing if it has closed.
    foundation::Dispatch::mainAsync([screen, value, remark] {
        if (auto s = screen.lock()) s->drawlableParmark(value, remark);
    });
}

void RegisterViewController::drawlableParmark(const std::string& paraValue, const std::string& remark) {
    paraValue_ = paraValue;
    remark_ = remark;
    // A blank remark or a value of "0" means there is no tip, and the row keeps its height.
    if (StringUtil::trim(remark).empty() || paraValue == "0") return;
    // The height is computed from the constant rather than added to the current one, so a second
    // call does not make the row grow further.
    tipHeight_ = kTipHeight + 22;
    tableView_->reloadRows({ui::IndexPath{0, 0}}, ui::TableViewRowAnimation::Automatic);
}

void RegisterViewController::backPrePage(ui::View* sender) {
    // Once another screen is on top or the pop has begun, a further tap on the back button does
    // nothing.
    if (!isOnTop()) return;
    timer_->stop();
    plumeraTimer_->stop();
    MyNavigationViewController::backPrePage(sender);
}

// ---- codes -------------------------------------------------------------------------------------

void RegisterViewController::getVerifyCode() { sendCode(false); }

void RegisterViewController::getPlumeraVerifyCode() { sendCode(true); }

void RegisterViewController::sendCode(bool plumera) {
    auto button = plumera ? plumeraSendVerifyCodeBtn_ : btnSendVerificationSMS_;
    // Disabling comes before anything else, so a double tap sends one request. The missing-phone
    // exit and the failure handler enable the button again; after a success it is left to the
    // countdown.
    button->setEnabled(false);
    // A number still being typed reaches txtPhone only when editing ends, so this must come before
    // the phone is tested.
    hideKeyboard();
    if (StringUtil::isEmpty(registArguments_.txtPhone)) {
        Notify::showAlertDialog({}, registerTip(), localized("trip_custCenter_register_01020", "请输入手机号码!"));
        button->setEnabled(true);
        return;
    }
    std::weak_ptr<RegisterViewController> weak = selfAs<RegisterViewController>();
    // The countdown starts only when the send has succeeded, so a failed attempt can be repeated
    // at once. The plumera flag travels with the request, so a reply starts the timer of the
    // button that was tapped even if the switch has moved since.
    PasswordService::sendSmsCodeForRegist(
        registArguments_.txtPhone, plumera,
        [weak, plumera](const nlohmann::json&) {
            auto self = weak.lock();
            if (!self) return;
            Notify::showAlertDialog({}, registerPasswordTip(),
                                    localized("trip_custCenter_password_01030",
                                              "验证码已发送,请注意查收,如果没有收到,您可以在60秒后重新获取"));
            (plumera ? self->plumeraTimer_ : self->timer_)->start(SmsCountdown::now());
        },
        [weak, button](const std::string& message) {
            if (!weak.lock()) return;
            button->setEnabled(true);
            Notify::showAlertDialog({}, message);
        });
}

// ---- checks and submission ---------------------------------------------------------------------

void RegisterViewController::registBtnClick() {
    // This stores the field still being edited; without it the checks would read that field's
    // earlier text.
    hideKeyboard();
    if (isRegisterPlumera_) {
        // Each mode pairs its own check with its own request. The checks show their own alert on
        // failure, so nothing more is said here.
        if (vefiryPlumeraFieldValue()) clickSendApplyBtn();
    } else if (vefiryTxtFieldValue()) {
        registClick();
    }
}

bool RegisterViewController::vefiryTxtFieldValue() {
    const auto& a = registArguments_;
    if (!registerCheckCommon(a)) return false;
    // Missing values come first, then lengths, then equality. An empty confirmation is therefore
    // reported as missing and not as a mismatch, and the two passwords are compared only when both
    // have an accepted length.
    if (StringUtil::isEmpty(a.txtPassword)) {
        Notify::showAlertDialog({}, registerTip(), localized("trip_custCenter_register_01015", "请输入您的密码"));
    } else if (StringUtil::isEmpty(a.txtAffirmPwd)) {
        Notify::showAlertDialog({}, registerTip(), localized("trip_custCenter_register_01016", "请输入确认密码"));
    } else if (!accountchecks::isPasswordLength(a.txtPassword)) {
        Notify::showAlertDialog({}, registerTip(), localized("trip_custCenter_register_01017", "密码格式错误，请重新输入!"));
    } else if (!accountchecks::isPasswordLength(a.txtAffirmPwd)) {
        Notify::showAlertDialog({}, registerTip(), localized("trip_custCenter_register_01018", "密码格式错误，请重新输入!"));
    } else if (a.txtPassword != a.txtAffirmPwd) {
        Notify::showAlertDialog({}, registerTip(), localized("trip_custCenter_password_01037", "密码与确认密码不一致，请重新输入!"));
    } else {
        return true;
    }
    return false;
}

bool RegisterViewController::vefiryPlumeraFieldValue() {
    const auto& a = registArguments_;
    if (!registerCheckCommon(a)) return false;
    // This test must stay ahead of the identity card branch, which reads through cardType_. Only
    // type id 1 has its number checked for form; for other types any number that is not empty
    // passes.
    if (!cardType_) {
        Notify::showAlertDialog({}, registerTip(), localized("trip_home_controller_PlumeraAskForVC_01009", "请选择您的证件类型"));
    } else if (StringUtil::isEmpty(a.cardNo)) {
        Notify::showAlertDialog({}, registerTip(), localized("trip_custCenter_register_controller_RegisterAskForVC_01002",
                                                     "请输入你的证件号码"));
    } else if (cardType_->cardTypeId == 1 && !registerIsIdentityCard(a.cardNo)) {
        Notify::showAlertDialog({}, localized("trip_flights_controller_normal_order_WrongString_010021",
                                              "请输入正确的身份证号码！"));
    } else {
        return true;
    }
    return false;
}

void RegisterViewController::registered(const std::string& message) {
    std::weak_ptr<RegisterViewController> weak = selfAs<RegisterViewController>();
    // Both submissions report success here. The alert carries kSuccessAlertTag, by which
    // clickedButtonAtIndex knows that closing it should leave the screen.
    foundation::Dispatch::mainAsync([weak, message] {
        auto self = weak.lock();
        if (!self) return;
        accountchecks::showTaggedAlert(localized("trip_custCenter_register_03000", "提示"), message, self,
                                       localized("trip_custCenter_register_03011", "确定"), kSuccessAlertTag);
    });
}

void RegisterViewController::registClick() {
    ProgressIndicator::showDialWithView(view());
    addCancalHttpArrWithURLString(RegistEngine::kPhoneRegistPath, std::nullopt);
    std::weak_ptr<RegisterViewController> weak = selfAs<RegisterViewController>();
    RegistDataCenter::regist(
        registArguments_,
        [weak](const Register& result) {
            // The progress display is removed before the screen is looked up, so it goes away even
            // when the screen has closed in the meantime. The failure handler keeps the same
            // order.
            ProgressIndicator::hideDialWithView(nullptr);
            if (auto self = weak.lock()) self->registered(result.couponInfo);
        },
        [weak](const std::string& message) {
            ProgressIndicator::hideDialWithView(nullptr);
            if (weak.lock()) Notify::showAlertDialog({}, message);
        });
}

void RegisterViewController::clickSendApplyBtn() {
    ProgressIndicator::showDialWithView(view());
    std::weak_ptr<RegisterViewController> weak = selfAs<RegisterViewController>();
    PlumeraDataCenter().sendPlumeraRegister(registArguments_, [weak](const nlohmann::json& result) {
        ProgressIndicator::hideDialWithView(nullptr);
        auto self = weak.lock();
        if (!self) return;
        // The reply has two layers. The outer result tells whether the request worked and carries
        // its own message; the data inside tells whether the application was accepted, with "Y" as
        // the only yes. An outer success with ifSuccess "N" therefore shows the description and
        // registers nothing here.
        if (!RequestResult::isSuccess(result)) {
            Notify::showAlertDialog({}, stringValue(field(result, RequestResult::kMessageKey)));
            return;
        }
        const auto& data = field(result, RequestResult::kDataKey);
        if (stringValue(field(data, "ifSuccess")) != "Y") {
            Notify::showAlertDialog({}, stringValue(field(data, "description")));
            return;
        }
        // The shared user is changed only after both layers have agreed, so a refused application
        // leaves its status as it was.
        User::sharedInstance()->setFfpStatus("0");
        self->registered(stringValue(field(data, "value")));
    });
}

void RegisterViewController::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    // Alerts with another tag and other button indexes are ignored, so only confirming the success
    // message closes the screen.
    if (alert.tag() != kSuccessAlertTag || index != 0) return;
    // The account exists either way; a name the disk did not take is said.
    if (!RememberedLogin::storeRegisteredName(registArguments_.txtPhone))
        accountchecks::tellNotStored();
    // Both countdowns are stopped before the pop, as in backPrePage, so neither keeps running for
    // a screen that is leaving.
    timer_->stop();
    plumeraTimer_->stop();
    if (auto nav = navigationController()) nav->pop(true);
}
