/*
 * Shows the account screen as a fixed table of two sections, with a logout button below it and an
 * avatar picker laid over both. viewDidLoad builds the views, loads one card type list and asks
 * for the avatar images, whose answer goes to the picker through hideDial. Drawing and tapping
 * both ask rowAt what a row of section 1 stands for, and rowAt reads the shared User at each call,
 * so the text and the action follow the same rule. Logout takes two steps: an alert, then
 * clickedButtonAtIndex, which ends the session and returns to the root screen.
 */
#include "classes/account/MyAcountViewController.h"

#include "classes/account/User.h"
#include "classes/account/avatar/UserImagesDataCenter.h"
#include "classes/account/avatar/UserImagesEngine.h"
#include "classes/account/info/CardTypeLists.h"
#include "classes/account/info/ChangPersonalInformationViewController.h"
#include "classes/account/login/RememberedLogin.h"
#include "classes/account/password/ChangePwdViewController.h"
#include "classes/account/plumera/PlumeraCenterViewController.h"
#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/Url.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/passengers/PassengerViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"

namespace {
using nlohmann::json;
const ui::Color kAccountTextColor = ui::Color::rgb(68, 68, 68);

// True for either of the two outside logins. rowAt then leaves rows 1 and 2 of section 1 blank, so
// neither the information nor the password screen can be reached from the table.
bool accountOutsideLogin() {
    auto user = User::sharedInstance();
    return user->isSinaLogin() || user->isZhiFuBaoLogin();
}
} // namespace

void MyAcountViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    cardTypeGuoNei_ = json::array();
    cardTypeGuoWai_ = json::array();
    // One list is loaded, chosen by the user's language; the other stays the empty array set
    // above.
    if (InternationalUtil::userLanguage() == "zh-Hans") toGetCareTypeForGuoNeiList();
    else toGetCareTypeForGuoWaiList();

    auto self = selfAs<MyAcountViewController>();
    view()->setBackgroundColor(ui::Color::rgb(239, 239, 244));
    setTitle(localized("trip_custCenter_myAcount_01007", "我的帐户"));
    // The layout's list and logout button, moved up by 18 points.
    myTableView_ = std::make_shared<ui::TableView>(ui::Rect(0, 20 - 18, 320, 44 * 4 + 29));
    // The content fits the frame exactly, so nothing needs scrolling: headers of 1 and 28 points
    // and four rows of 44 make 205, which is 44 * 4 + 29. A change to the row count or to the
    // heights returned below has to change the frame as well.
    myTableView_->setScrollEnabled(false);
    myTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    myTableView_->setBackgroundColor(ui::Color::rgb(239, 239, 244));
    myTableView_->setAccessibilityIdentifier("myAccountTable");
    myTableView_->setDataSource(self);
    myTableView_->setDelegate(self);
    view()->addSubview(myTableView_);
    plumeraView_ = std::make_shared<ui::View>(ui::Rect(0, 250, 320, 40));
    auto plumeraBtn = std::make_shared<ui::Button>(ui::Rect(0, 0, 320, 40));
    plumeraBtn->addAction(ui::TouchUpInside, ifAlive(self, &MyAcountViewController::clickPlumeraBtn));
    useAbleIntegral_ = std::make_shared<ui::Label>(ui::Rect(15, 10, 200, 20));
    myImageView_ = std::make_shared<ui::ImageView>();
    plumeraView_->addSubview(plumeraBtn);
    plumeraView_->addSubview(useAbleIntegral_);
    plumeraView_->addSubview(myImageView_);
    plumeraView_->setHidden(true);
    view()->addSubview(plumeraView_);
    resingnBtn_ = std::make_shared<ui::Button>(ui::Rect(15, 260 - 18, 290, 40));
    resingnBtn_->setBackgroundImage(ui::Image::named("btnRedBg.png"));
    resingnBtn_->layer().setCornerRadius(3);
    resingnBtn_->setClipsToBounds(true);
    resingnBtn_->setTitle(localized("trip_custCenter_myAcount_01006", "退出登录"));
    resingnBtn_->setExclusiveTouch(true);
    resingnBtn_->addAction(ui::TouchUpInside, ifAlive(self, &MyAcountViewController::resignLoginBtnClick));
    view()->addSubview(resingnBtn_);

    // Added last so that it lies over the table and the button. It must exist before the query
    // below is sent, because hideDial uses it without a null check.
    headPortraitView_ = std::make_shared<HeadPortraitView>(
        ui::Rect(0, 0, ui::Screen::bounds().width(), ui::Screen::bounds().height() - 64));
    headPortraitView_->setHidden(true);
    view()->addSubview(headPortraitView_);

    addCancalHttpArrWithURLString(UserImagesEngine::kListPath, std::nullopt);
    // Shown before the query starts, so that even an answer delivered at once finds the dial up
    // and takes it down.
    ProgressIndicator::showDialWithView(view());
    // Success and failure both end in hideDial. On failure the message is dropped and an absent
    // list is passed, so the dial goes away without an alert.
    UserImagesDataCenter::queryUserImages_DataCenter(
        ifAlive(self, [](MyAcountViewController& me, UserImagesDataCenter::List list) { me.hideDial(std::move(list)); }),
        ifAlive(self, [](MyAcountViewController& me, const std::string&) { me.hideDial(std::nullopt); }));
}

void MyAcountViewController::hideDial(const std::optional<std::vector<std::shared_ptr<UserImg>>>& list) {
    // An absent list becomes an empty one, so the picker is filled the same way after a failure.
    headPortraitView_->setImageArr(list.value_or(std::vector<std::shared_ptr<UserImg>>{}));
    ProgressIndicator::hideDialWithView(view());
    // close() has to come last: showView() is the call that opens the picker on an avatar tap, and
    // in the other order the picker would be left open over the screen.
    headPortraitView_->showView();
    headPortraitView_->reloadData();
    headPortraitView_->close();
}

// Uses the cached list when there is one and fetches it otherwise. The flag false selects this
// list and true the other, both in cached() and in fetch(), so the two calls for one list must
// pass the same value.
void MyAcountViewController::toGetCareTypeForGuoNeiList() {
    if (auto list = CardTypeLists::cached(false)) cardTypeGuoNei_ = *list;
    else toGetCareType();
}

void MyAcountViewController::toGetCareTypeForGuoWaiList() {
    if (auto list = CardTypeLists::cached(true)) cardTypeGuoWai_ = *list;
    else toGetCareTypeForGuoWai();
}

void MyAcountViewController::toGetCareType() {
    // The array changes only when the reply arrives; until then it keeps what it had, which after
    // viewDidLoad is an empty array.
    CardTypeLists::fetch(false, ifAlive(selfAs<MyAcountViewController>(),
                                   [](MyAcountViewController& me, const json& list) { me.cardTypeGuoNei_ = list; }));
}

void MyAcountViewController::toGetCareTypeForGuoWai() {
    CardTypeLists::fetch(true, ifAlive(selfAs<MyAcountViewController>(),
                                   [](MyAcountViewController& me, const json& list) { me.cardTypeGuoWai_ = list; }));
}

// The frame given here is only a default; cellForRow sets its own for each line it adds.
std::shared_ptr<ui::View> MyAcountViewController::createCellSeparator() {
    auto line = std::make_shared<ui::View>(ui::Rect(0, 41, 320, 1));
    line->setBackgroundColor(ui::Color::rgb(200, 199, 204));
    return line;
}

// Row 0 is the same for everyone. With an FFP user the rows are Passengers, Password, Blank; with
// another user Passengers, Information, Password; after an outside login Passengers, Blank, Blank.
// The outside login is tested first, so it wins over isFFP().
MyAcountViewController::Row MyAcountViewController::rowAt(int row) const {
    if (row == 0) return Row::Passengers;
    if (accountOutsideLogin()) return Row::Blank;
    const bool member = User::sharedInstance()->isFFP();
    if (row == 1) return member ? Row::Password : Row::Information;
    return member ? Row::Blank : Row::Password;
}

int MyAcountViewController::numberOfSections(ui::TableView&) { return 2; }
// Section 1 has three rows for every user; rows without a use are drawn as Blank instead of being
// left out, which keeps the table's height constant.
int MyAcountViewController::numberOfRows(ui::TableView&, int section) { return section == 0 ? 1 : 3; }
double MyAcountViewController::heightForRow(ui::TableView&, ui::IndexPath) { return 44; }
double MyAcountViewController::heightForHeader(ui::TableView&, int section) { return section == 0 ? 1 : 28; }

std::shared_ptr<ui::View> MyAcountViewController::viewForHeader(ui::TableView&, int) {
    auto header = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 28));
    header->setBackgroundColor(ui::Color::rgb(239, 239, 244));
    return header;
}

std::shared_ptr<ui::TableViewCell> MyAcountViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    auto cell = t.dequeueReusableCell("Cell");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "Cell");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto content = cell->contentView();
    // All rows share one reuse identifier, so a reused cell may hold another row's views and is
    // emptied first. The loop runs over a copy because each removal alters the content view's own
    // list.
    for (auto child : std::vector<std::shared_ptr<ui::View>>(content->subviews())) child->removeFromSuperview();
    auto title = std::make_shared<ui::Label>(ui::Rect(15, 2, 90, 42));
    title->setFont(ui::Font::system(16));
    title->setBackgroundColor(ui::Color::clear());
    title->setTextColor(kAccountTextColor);
    content->addSubview(title);
    auto arrow = std::make_shared<ui::ImageView>(ui::Image::named("arrow_common.png"));
    arrow->setFrame({296, 18, 9, 14});
    content->addSubview(arrow);
    auto separator = [&](ui::Rect frame) {
        auto line = createCellSeparator();
        line->setFrame(frame);
        content->addSubview(line);
    };
    if (ip.section == 0) {
        title->setText(localized("trip_custCenter_myAcount_01001", "头像"));
        auto hint = std::make_shared<ui::Label>(ui::Rect(115, 2, 170, 42));
        hint->setTextAlignment(ui::TextAlignment::Right);
        hint->setFont(ui::Font::system(16));
        hint->setTextColor(kAccountTextColor);
        hint->setBackgroundColor(ui::Color::clear());
        hint->setText(localized("trip_custCenter_myAcount_01002", "修改您的个人头像"));
        content->addSubview(hint);
        // The section has a single row, so it is closed by full-width lines at its top and bottom
        // edges, y 0 and 43 of 44.
        separator({0, 0, 320, 1});
        separator({0, 43, 320, 1});
        return cell;
    }
    switch (rowAt(ip.row)) {
    case Row::Passengers:
        title->setFrame({15, 2, 290, 42});
        title->setText(localized("trip_custCenter_myAcount_01003", "常旅客管理"));
        separator({0, 0, 320, 1});
        // The line under this row is full width when only blank rows follow, since it then ends
        // the list. Otherwise it is inset by 15 points, and 15 + 305 still reaches the right edge
        // at 320.
        separator(rowAt(1) == Row::Blank && rowAt(2) == Row::Blank && accountOutsideLogin() ? ui::Rect(0, 43, 320, 1)
                                                                                           : ui::Rect(15, 43, 305, 1));
        break;
    case Row::Password:
        title->setText(localized("trip_custCenter_myAcount_01005", "修改登录密码"));
        // Password is the last filled row wherever it appears, so its line is full width, while
        // the line under Information is inset because Password follows it.
        separator({0, 43, 320, 1});
        break;
    case Row::Information:
        title->setText(localized("trip_custCenter_myAcount_01004", "修改个人信息"));
        separator({15, 43, 305, 1});
        break;
    case Row::Blank:
        // Reads as empty space: the screen's colour, no arrow, no text.
        title->setFrame({0, 0, 320, 44});
        title->setBackgroundColor(view()->backgroundColor());
        arrow->removeFromSuperview();
        break;
    }
    return cell;
}

void MyAcountViewController::didSelectRow(ui::TableView&, ui::IndexPath ip) {
    // Without a navigation controller no tap does anything, not even one on the avatar row.
    auto nav = navigationController();
    if (!nav) return;
    if (ip.section == 0) {
        headImgButtonClick();
        return;
    }
    switch (rowAt(ip.row)) {
    case Row::Passengers: {
        auto passengers = std::make_shared<PassengerViewController>();
        passengers->setIsRefresh(true);
        nav->push(passengers, true);
        break;
    }
    case Row::Password: nav->push(std::make_shared<ChangePwdViewController>(), true); break;
    case Row::Information: {
        auto info = std::make_shared<ChangPersonalInformationViewController>("ChangPersonalInformationViewController");
        // Both lists are handed over whatever the language; the one that was not loaded is an
        // empty array.
        info->setCardTypeGuoNei(cardTypeGuoNei_);
        info->setCardTypeGuoWai(cardTypeGuoWai_);
        nav->push(info, true);
        break;
    }
    case Row::Blank: break;
    }
}

// The picker was filled by hideDial, so a tap only shows it and sends no new query.
void MyAcountViewController::headImgButtonClick() { headPortraitView_->showView(); }

void MyAcountViewController::clickPlumeraBtn() {
    auto centre = std::make_shared<PlumeraCenterViewController>("PlumeraCenterViewController");
    centre->setUrlString(Url::appendToMWebRootUrl("point/point.ws?action=showPointMenu"));
    if (auto nav = navigationController()) nav->push(centre, true);
}

void MyAcountViewController::resignLoginBtnClick() {
    auto alert = std::make_shared<ui::AlertView>(
        localized("trip_custCenter_password_01000", "提示"), localized("trip_custCenter_password_01038", "是否确定退出登录"),
        selfAs<MyAcountViewController>(), localized("trip_taxi_controller_OrderDetials_04013", "点错了"),
        std::vector<std::string>{localized("trip_taxi_controller_OrderDetials_04011", "确定")});
    // The tag lets clickedButtonAtIndex recognise this alert; nothing is logged out until its
    // answer arrives there.
    alert->setTag(kLogoutAlertTag);
    alert->show();
}

void MyAcountViewController::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    // Index 1 is the confirming button. Any other button, or an alert with another tag, leaves the
    // session as it is.
    if (alert.tag() != kLogoutAlertTag || index != 1) return;
    // The session ends as asked, kept or not; a logout the disk cannot keep is said, as the next
    // start may sign the traveller in again.
    User::logout();
    // The result is kept until the screen has been popped, so a failure to save never holds up the
    // logout itself.
    const bool kept = RememberedLogin::forgetAtLogout();
    User::sharedInstance()->setIsHeadLogoClick("");
    if (auto nav = navigationController()) nav->popToRoot(true);
    if (!kept)
        Notify::showAlertDialog({}, localized("trip_custCenter_myAcount_10005",
                                              "已退出登录，但未能保存，下次启动时可能会自动登录，请检查存储空间"));
}

void MyAcountViewController::backPrePage(ui::View*) {
    // Back is ignored unless this screen is on top, so a repeated tap while it is leaving does not
    // pop again.
    if (!isOnTop()) return;
    cancalHttp();
    // The dial is taken down here and not left to the avatar query's callbacks, as the screen is
    // going away.
    ProgressIndicator::hideDialWithView(view());
    if (auto nav = navigationController()) nav->popToRoot(true);
}
