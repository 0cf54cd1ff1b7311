/*
 * Runs online check-in on two tabs: tab 0 lists the signed-in user's tickets, tab 1 is a form that
 * needs no login. List loading and both kinds of check-in first ask for a key pair and then call
 * the service with it. The list lives in orderListArray_ and cardTexts_, which must keep the same
 * order and length, while pageNumber_ holds the page to ask for. Both kinds of check-in end in
 * checkedIn(), which records the pass and opens it. isCheckSuccess_ carries a success on the form
 * over to the next switch to tab 0.
 */
#include "classes/flights/checkin/CheckInOnlineVC.h"

#include "classes/account/LoginViewController.h"
#include "classes/account/User.h"
#include "classes/common/DES3Util.h"
#include "classes/common/DeviceCalendar.h"
#include "classes/common/EncryptString.h"
#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"
#include "classes/common/Url.h"
#include "classes/common/Utf8.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/common/controls/PullRefreshViews.h"
#include "classes/common/controls/TapOutsideButtons.h"
#include "classes/flights/checkin/CheckBoardingVC.h"
#include "classes/flights/checkin/CheckInListCell.h"
#include "classes/flights/checkin/CheckInOnlineCell.h"
#include "classes/flights/checkin/CheckInRequest.h"
#include "classes/flights/checkin/CheckInService.h"
#include "classes/flights/checkin/CheckinHistory.h"
#include "classes/flights/checkin/NoLoginCheckInModel.h"
#include "classes/web/CommonWebViewController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {
constexpr const char* kKnowPhonePath = "tovane3g/remote/ws/queryCheckInService.ws?action=liaojieChekIn";
constexpr const char* kDangerousPath = "tovane3g/remote/ws/queryCheckInService.ws?action=saveChekIn";
constexpr double kCheckInTallScreen = 568;

// Matches one exact height; every other height takes the second value wherever this is asked, such
// as 368 instead of 462 for the list.
bool checkInTallScreen() { return ui::Screen::bounds().height() == kCheckInTallScreen; }
bool checkInSignedIn() { return User::sharedInstance()->isLoggedIn(); }

// Exclusive touch keeps two of these buttons from being pressed at the same time, which could
// otherwise push two screens. The title is set for the highlighted state too, so it stays the same
// while pressed.
std::shared_ptr<ui::Button> checkInTextButton(const std::string& title, ui::Rect frame, double size) {
    auto b = std::make_shared<ui::Button>(frame);
    b->setTitle(title);
    b->setTitle(title, ui::StateHighlighted);
    b->titleLabel()->setFont(ui::Font::system(size));
    b->setExclusiveTouch(true);
    return b;
}
} // namespace

CheckInOnlineVC::CheckInOnlineVC(std::string nibName) : MyNavigationViewController(std::move(nibName)) {}

CheckInOnlineVC::~CheckInOnlineVC() {
    // Both views are null if the user was never signed in on tab 0, hence the checks.
    if (myheaders_) myheaders_->detach();
    if (myfooters_) myfooters_->detach();
}

// ---- Loading

void CheckInOnlineVC::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    auto self = selfAs<CheckInOnlineVC>();
    std::weak_ptr<CheckInOnlineVC> weak = self;

    // 1. Requests cancelled on leaving; title and buttons.
    for (const char* path : {CheckInRequest::kKeyPairPath, CheckInRequest::kNoLoginCheckInPath, CheckInRequest::kListPath,
                             CheckInRequest::kLoginCheckInPath})
        addCancalHttpArrWithURLString(path, std::nullopt);
    setTitle(localized("trip_flights_controller_checkIn_010005", "在线值机"));
    const double width = view()->bounds().width();
    // The tab strip is 44 points high and starts at getScreenHeightS(), so `top` is the first free
    // line below it. The list, the form and the buttons are all placed from here.
    const double top = getScreenHeightS() + 44;
    listFrame_ = ui::Rect(0, top, width, checkInTallScreen() ? 462 : 368);

    // Both panels cover the whole view, and the show methods hide one whenever they show the
    // other. Shared controls therefore belong on view(), and controls of one tab on its panel.
    panel1_ = std::make_shared<ui::View>(ui::Rect(0, 0, width, view()->bounds().height()));
    panel2_ = std::make_shared<ui::View>(ui::Rect(0, 0, width, view()->bounds().height()));
    view()->addSubview(panel1_);
    view()->addSubview(panel2_);

    goToLogoInButton_ = checkInTextButton(localized("trip_flights_controller_checkIn_0100019", "您目前尚未登录,请先登录"),
                                          ui::Rect(15, top + (checkInTallScreen() ? 120 : 80), width - 30, 40), 15);
    // The action is bound to a weak pointer: the screen owns the button, so a shared pointer here
    // would form a cycle and keep the screen alive.
    goToLogoInButton_->addAction(ui::TouchUpInside, ifAlive(weak, &CheckInOnlineVC::toLoginView));
    panel1_->addSubview(goToLogoInButton_);

    // The form's four rows take 4 * 44 = 176 points, so this button starts 30 points below the
    // last row, at top + 206, and ends at top + 246. The two notice links follow at top + 266 and
    // top + 301.
    nextButton_ = checkInTextButton(localized("trip_flights_controller_checkIn_0100015", "下一步"),
                                    ui::Rect(15, top + 4 * 44 + 30, width - 30, 40), 18);
    nextButton_->setBackgroundImage(ui::Image::named("btnGreenBg.png"));
    nextButton_->layer().setCornerRadius(3);
    nextButton_->addAction(ui::TouchUpInside, ifAlive(weak, &CheckInOnlineVC::nextWay));
    knowPhoneButton_ = checkInTextButton(localized("trip_flights_controller_checkIn_0100016", "了解《在线办理乘机手续须知》"),
                                         ui::Rect(15, top + 4 * 44 + 90, width - 30, 30), 13);
    knowPhoneButton_->addAction(ui::TouchUpInside, ifAlive(weak, &CheckInOnlineVC::phoneKnow));
    dangerousButton_ = checkInTextButton(
        localized("trip_flights_controller_checkIn_0100017", "了解《旅客行李中允许携带危险物品的规定》"),
        ui::Rect(15, top + 4 * 44 + 125, width - 30, 30), 13);
    dangerousButton_->addAction(ui::TouchUpInside, ifAlive(weak, &CheckInOnlineVC::dangerousKnow));

    // 2. The empty-list message, on the list.
    isCheckSuccess_ = false;
    myTableView_ = std::make_shared<ui::TableView>(listFrame_);
    myTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    myTableView_->setAlwaysBounceVertical(true);
    myTableView_->setDataSource(self);
    myTableView_->setDelegate(self);
    panel1_->addSubview(myTableView_);
    emptyLabel_ = std::make_shared<ui::Label>(ui::Rect(0, 60, width, 30));
    emptyLabel_->setTextAlignment(ui::TextAlignment::Center);
    emptyLabel_->setFont(ui::Font::system(13));
    emptyLabel_->setTextColor(ui::Color::rgb(128, 128, 128));
    emptyLabel_->setText(localized("trip_flights_controller_checkIn_0100018", "您目前暂无可以办理值机的机票"));
    emptyLabel_->setHidden(true);
    // As a subview of the table the message scrolls with it and disappears whenever the table is
    // hidden.
    myTableView_->addSubview(emptyLabel_);
    // The heading joins the list when a page arrives.
    headingView_ = std::make_shared<ui::View>(ui::Rect(0, 0, listFrame_.width(), 40));
    auto heading = std::make_shared<ui::Label>(ui::Rect(15, 10, listFrame_.width() - 30, 20));
    heading->setFont(ui::Font::system(13));
    heading->setText(localized("trip_flights_controller_checkIn_010003", "请选择为哪一张机票办理在线值机"));
    headingView_->addSubview(heading);
    headingView_->setHidden(true);

    // 3. The form table.
    formTableView_ = std::make_shared<ui::TableView>(listFrame_);
    formTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    formTableView_->setDataSource(self);
    formTableView_->setDelegate(self);

    // 4. The list starts empty at page 1.
    orderListArray_.clear();
    pageNumber_ = 1;

    // 5. The form's texts and keyboards; the date picker.
    const CheckOnlineModel texts;
    // Titles, placeholders and keyboard codes are matched by row index, so each of the three needs
    // at least four entries in the same order as the fields nextWay() fills.
    titleArray_ = texts.getTitleArray();
    placeHoderArray_ = texts.getPlaceHolderArray();
    keyTypeArray_ = CheckPersonData().getKeyType();
    for (int row = 0; row < 4; ++row) {
        auto cell = CheckInOnlineCell::create(row, titleArray_[static_cast<std::size_t>(row)],
                                                        placeHoderArray_[static_cast<std::size_t>(row)],
                                                        keyTypeArray_[static_cast<std::size_t>(row)], row == 3);
        cell->textField->setDelegate(self);
        // Row 1 is the date. It gets the arrow because it opens the date sheet instead of a
        // keyboard.
        if (row == 1) cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        formCells_[static_cast<std::size_t>(row)] = cell;
    }
    datePicker_ = std::make_shared<ui::DatePicker>(ui::Rect(0, 0, 320, 246));
    datePicker_->setMode(ui::DatePickerMode::Date);

    // 6. The tabs; the transparent button and the tap that end editing; the form in front.
    segment_ = std::make_shared<SegmentCustom>(ui::Rect(0, getScreenHeightS(), width, 44), texts.getTitleName());
    segment_->setMyDegegate(self);
    view()->addSubview(segment_);
    hideKeyButton_ = std::make_shared<ui::Button>(ui::Rect(0, 0, width, view()->bounds().height()));
    hideKeyButton_->setBackgroundColor(ui::Color::clear());
    hideKeyButton_->addAction(ui::TouchUpInside, ifAlive(weak, &CheckInOnlineVC::toHidenKey));
    panel2_->addSubview(hideKeyButton_);
    tapFilter_ = std::make_shared<TapOutsideButtons>();
    auto tap = std::make_shared<ui::TapGestureRecognizer>(
        ifAlive(weak, [](CheckInOnlineVC& s, ui::GestureRecognizer&) { s.toHidenKey(); }));
    // The touch still reaches the view under the finger, so a tap that ends editing can also
    // select a row or press a control.
    tap->setCancelsTouchesInView(false);
    tap->setDelegate(tapFilter_);
    panel2_->addGestureRecognizer(tap);
    // The order sets what lies in front. The full-size transparent button went in first, so it
    // only catches taps beside the other views; the form table comes next, and the three buttons
    // last because the table's frame extends over them.
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{formTableView_, nextButton_, knowPhoneButton_,
                                                                         dangerousButton_})
        panel2_->addSubview(v);

    // 7. The history button.
    const bool english = InternationalUtil::userLanguage() == "en";
    auto historyButton = checkInTextButton(localized("trip_flights_controller_checkIn_010006", "值机记录"),
                                           ui::Rect(0, 0, 70, 30), english ? 12 : 16);
    historyButton->setTitleColor(ui::Color::white());
    historyButton->addAction(ui::TouchUpInside, ifAlive(weak, &CheckInOnlineVC::toCheckIn));
    navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(historyButton));

    // 8. The tab to start on.
    if (checkInSignedIn()) {
        // Nothing is requested here: attaching the refresh views is enough, since viewDidAppear()
        // starts the first refresh. Signed out, the screen opens on the form and no refresh views
        // are made.
        index_ = 0;
        showMyCheckTickView();
        attachRefreshViews();
    } else {
        index_ = 1;
        segment_->selectItemAtIndex(1);
        showOtherView();
    }
    // 9. The history.
    loadData();
}

void CheckInOnlineVC::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    // This also runs on the way back from login, where it replaces the login button with the list.
    // The page goes back to 1 because viewDidAppear() is about to start a refresh from the top.
    if (checkInSignedIn() && index_ == 0) {
        showMyCheckTickView();
        emptyLabel_->setHidden(true);
        pageNumber_ = 1;
    }
}

void CheckInOnlineVC::viewDidAppear(bool animated) {
    MyNavigationViewController::viewDidAppear(animated);
    // Every return to the list refreshes it, for example after closing a boarding pass, so the
    // tickets shown follow what was done on the other screen.
    if (checkInSignedIn() && index_ == 0 && myheaders_) myheaders_->beginRefreshing();
}

void CheckInOnlineVC::attachRefreshViews() {
    // Called from viewDidLoad() and again after a login; the check keeps a second header and
    // footer from being attached. Until the first call both pointers are null, so their users test
    // them.
    if (myheaders_) return;
    std::weak_ptr<CheckInOnlineVC> weak = selfAs<CheckInOnlineVC>();
    myheaders_ = PullRefreshViews::header();
    myheaders_->setAction(ifAlive(weak, &CheckInOnlineVC::refreshFirstPage));
    myheaders_->attachTo(myTableView_);
    myfooters_ = PullRefreshViews::footer();
    myfooters_->setAction(ifAlive(weak, &CheckInOnlineVC::loadMore));
    myfooters_->attachTo(myTableView_);
}

// ---- Panels and tabs

void CheckInOnlineVC::showMyCheckTickView() {
    panel2_->setHidden(true);
    panel1_->setHidden(false);
    // The same panel serves both states: signed in it shows the list, signed out only the login
    // button. It reads the login state at each call, so it has to run again after that state
    // changes.
    if (checkInSignedIn()) {
        goToLogoInButton_->setHidden(true);
        myTableView_->setHidden(false);
        myTableView_->setScrollEnabled(true);
        myTableView_->setFrame(listFrame_);
        hideKeyButton_->setHidden(true);
    } else {
        goToLogoInButton_->setHidden(false);
        myTableView_->setHidden(true);
    }
}

void CheckInOnlineVC::showOtherView() {
    panel2_->setHidden(false);
    panel1_->setHidden(true);
    formTableView_->setScrollEnabled(false);
    formTableView_->setHidden(false);
    // The four cells are kept by the screen, so reloading only lays them out again. Scrolling is
    // off because the rows fill just 176 points of the table.
    formTableView_->reloadData();
    formTableView_->setFrame(listFrame_);
    hideKeyButton_->setHidden(false);
}

void CheckInOnlineVC::selectWithButtonIndex(int index) {
    index_ = index;
    view()->endEditing(true);
    if (index == 1) {
        // Opening the form starts a new attempt, so an earlier success no longer makes the switch
        // back to tab 0 load the list.
        isCheckSuccess_ = false;
        showOtherView();
        return;
    }
    panel2_->setHidden(true);
    panel1_->setHidden(false);
    // Only the picker goes back to now; a date already written into the form's field stays there.
    datePicker_->setDate(DeviceCalendar::now());
    showMyCheckTickView();
    // Signed out there is no list to ask for.
    if (isCheckSuccess_ && checkInSignedIn()) loadTicketList();
}

// ---- The ticket list

void CheckInOnlineVC::refreshFirstPage() {
    emptyLabel_->setHidden(true);
    pageNumber_ = 1;
    // Both arrays are emptied together because they are read with the same index. The table itself
    // is not reloaded until page 1 arrives, so row callbacks must check their index in the
    // meantime.
    orderListArray_.clear();
    cardTexts_.clear();
    loadTicketList();
}

void CheckInOnlineVC::loadMore() {
    emptyLabel_->setHidden(true);
    // Raised before the request because loadTicketList() reads it. If the request fails,
    // ticketListFailed() takes the step back.
    ++pageNumber_;
    loadTicketList();
}

void CheckInOnlineVC::loadTicketList() {
    if (!checkInSignedIn()) {
        // A pull can still end up here after signing out. No reply will follow, so the spinners
        // have to be stopped now.
        for (const auto& v : {myheaders_, myfooters_})
            if (v) v->endRefreshing();
        return;
    }
    // The page is fixed at the moment of asking. A refresh may set pageNumber_ back to 1 while the
    // reply is under way, and the handlers must know which page they were given.
    const int page = pageNumber_;
    std::weak_ptr<CheckInOnlineVC> weak = selfAs<CheckInOnlineVC>();
    CheckInService().getSecretFromTovane3g(
        ifAlive(weak, [page](CheckInOnlineVC& s, const std::vector<std::string>& pair) {
            s.encodeKey_ = pair[0];
            s.decodeKey_ = pair[1];
            std::weak_ptr<CheckInOnlineVC> again = s.selfAs<CheckInOnlineVC>();
            // The second request can only start inside the first one's callback, since its reply
            // is read with the key that arrives here. That key travels along as `replyKey`, so a
            // later request that overwrites decodeKey_ cannot change how this reply is decrypted.
            CheckInService().myAirPortListWithDic(
                {{"userId", User::sharedInstance()->userId()},
                 {"pageNo", std::to_string(page)},
                 {"pageRange", std::to_string(kPageRange)}},
                ifAlive(again, [page, replyKey = pair[1]](CheckInOnlineVC& s2, const std::vector<CheckOnlineModel>& tickets) {
                    s2.ticketsArrived(page, tickets, replyKey);
                }),
                ifAlive(again, [page](CheckInOnlineVC& s2, const std::optional<std::string>& text) {
                    s2.ticketListFailed(page, text);
                }));
        }),
        ifAlive(weak, [page](CheckInOnlineVC& s, const std::optional<std::string>& text) { s.ticketListFailed(page, text); }));
}

void CheckInOnlineVC::ticketsArrived(int page, const std::vector<CheckOnlineModel>& tickets, const std::string& replyKey) {
    myTableView_->setTableHeaderView(headingView_);
    myTableView_->setHidden(false);
    // Page 1 replaces the list and reloads the table; later pages are appended below. An empty
    // page 1 shows the message instead of the heading.
    if (page == 1) {
        orderListArray_.clear();
        cardTexts_.clear();
        if (!tickets.empty()) {
            emptyLabel_->setHidden(true);
            orderListArray_ = tickets;
            // The number is decrypted and masked once, on arrival, because the key belongs to this
            // reply; cells later only read the finished text.
            for (const auto& t : tickets) cardTexts_.push_back(cardTextFor(t, replyKey));
            headingView_->setHidden(false);
        } else {
            emptyLabel_->setHidden(false);
            headingView_->setHidden(true);
        }
        myTableView_->reloadData();
        if (myheaders_) myheaders_->endRefreshing();
        return;
    }
    const bool wasEmpty = orderListArray_.empty();
    emptyLabel_->setHidden(!wasEmpty);
    headingView_->setHidden(wasEmpty);
    std::vector<ui::IndexPath> rows;
    for (const auto& t : tickets) {
        // The index is taken before the ticket is added, so it is the row the ticket will have.
        // With 10 tickets kept and 3 arriving, the rows are 10, 11 and 12.
        rows.push_back({0, static_cast<int>(orderListArray_.size())});
        orderListArray_.push_back(t);
        cardTexts_.push_back(cardTextFor(t, replyKey));
    }
    // The table checks the insertion against numberOfRows(), so the arrays must already have
    // grown. An empty page inserts nothing.
    if (!rows.empty()) myTableView_->insertRows(rows, ui::TableViewRowAnimation::Fade);
    if (myfooters_) myfooters_->endRefreshing();
}

void CheckInOnlineVC::ticketListFailed(int page, const std::optional<std::string>& text) {
    // A page that failed is asked again by the next pull up, so none is skipped.
    if (page > 1 && pageNumber_ == page) --pageNumber_;
    auto& ending = page == 1 ? myheaders_ : myfooters_;
    if (ending) ending->endRefreshing();
    alertIfOnTop({}, text);
    endRefreshingLater();
}

void CheckInOnlineVC::endRefreshingLater() {
    // Stops header and footer once more after a delay, whichever of them was running. The weak
    // pointer lets the screen go away before the timer fires.
    foundation::Dispatch::after(kRefreshEndDelay, ifAlive(std::weak_ptr<CheckInOnlineVC>(selfAs<CheckInOnlineVC>()),
                                                          [](CheckInOnlineVC& s) {
                                                              for (const auto& v : {s.myheaders_, s.myfooters_})
                                                                  if (v) v->endRefreshing();
                                                          }));
}

std::string CheckInOnlineVC::cardTextFor(const CheckOnlineModel& ticket, const std::string& replyKey) {
    // The key must be the one that came with this ticket's request. The masking depends on the
    // document type, so the type id is passed along as a number.
    const std::string plain = DES3Util::decrypt(ticket.cardNumber, replyKey);
    return EncryptString::encryptCardNo(foundation::values::intValue(ticket.cardTypeId), plain);
}

int CheckInOnlineVC::numberOfRows(ui::TableView& t, int) {
    if (&t == formTableView_.get()) return 4;
    return static_cast<int>(orderListArray_.size());
}

std::shared_ptr<ui::TableViewCell> CheckInOnlineVC::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    if (&t == formTableView_.get()) return formCells_.at(static_cast<std::size_t>(ip.row));
    auto cell = std::dynamic_pointer_cast<CheckInListCell>(t.dequeueReusableCell(CheckInListCell::kIdentifier));
    if (!cell) cell = CheckInListCell::create();
    // The arrays can be emptied before the table is reloaded, so a row it still asks for may have
    // no ticket; the cell is then returned as it is.
    if (ip.row >= 0 && static_cast<std::size_t>(ip.row) < orderListArray_.size()) {
        const auto row = static_cast<std::size_t>(ip.row);
        cell->setTicket(orderListArray_[row], row < cardTexts_.size() ? cardTexts_[row] : std::string());
    }
    return cell;
}

double CheckInOnlineVC::heightForRow(ui::TableView& t, ui::IndexPath) {
    return &t == formTableView_.get() ? CheckInOnlineCell::kHeight : CheckInListCell::kHeight;
}

void CheckInOnlineVC::didSelectRow(ui::TableView& t, ui::IndexPath ip) {
    if (&t == formTableView_.get()) {
        // Covers taps on the row beside the text field; taps on the field itself reach the same
        // sheet through shouldBeginEditing().
        if (ip.row == 1) openDateSheet();
        return;
    }
    if (ip.row < 0 || static_cast<std::size_t>(ip.row) >= orderListArray_.size()) return;
    checkInTicket(static_cast<std::size_t>(ip.row));
}

// ---- Checking in

void CheckInOnlineVC::checkInTicket(std::size_t row) {
    // The table may have no cell for the row, for instance when it is scrolled out of view;
    // check-in goes on without the tint.
    if (auto cell = std::dynamic_pointer_cast<CheckInListCell>(myTableView_->cellForRow({0, static_cast<int>(row)})))
        cell->tint();
    ProgressIndicator::showDialWithWindow(nullptr);
    // A copy, because a refresh can clear orderListArray_ before the key pair arrives, which would
    // leave a reference or an index dangling.
    const CheckOnlineModel ticket = orderListArray_[row];
    std::weak_ptr<CheckInOnlineVC> weak = selfAs<CheckInOnlineVC>();
    CheckInService().getSecretFromTovane3g(
        ifAlive(weak, [ticket](CheckInOnlineVC& s, const std::vector<std::string>& pair) {
            s.loginencodeKey_ = pair[0];
            s.logindecodeKey_ = pair[1];
            std::weak_ptr<CheckInOnlineVC> again = s.selfAs<CheckInOnlineVC>();
            // The order head id is encrypted with the key just received, so this call has to wait
            // for the pair. The order number is passed as it stands.
            CheckInService().canCheckInOnLineWith(
                DES3Util::encrypt(ticket.orderHeadId, s.loginencodeKey_), ticket.orderNo,
                ifAlive(again, [](CheckInOnlineVC& s2, const nlohmann::json& passes) { s2.checkedIn(passes, false); }),
                ifAlive(again, [](CheckInOnlineVC& s2, const std::optional<std::string>& text) {
                    ProgressIndicator::hideDialWithView(s2.view());
                    s2.alertIfOnTop({}, text);
                    // Redrawing runs setTicket() on the visible rows, which removes the tint from
                    // the row that failed.
                    s2.myTableView_->reloadData();
                }));
        }),
        ifAlive(weak, [](CheckInOnlineVC& s, const std::optional<std::string>& text) {
            ProgressIndicator::hideDialWithView(s.view());
            s.alertIfOnTop({}, text);
        }));
}

void CheckInOnlineVC::nextWay() {
    view()->endEditing(true);
    CheckPersonData data;
    // Row order decides which field a text goes to: 0 flight number, 1 date, 2 passenger, 3
    // document number. Reordering the form means reordering this array too.
    std::string* targets[] = {&data.airPortNumber, &data.startTime, &data.passenger, &data.certificateNO};
    for (std::size_t row = 0; row < 4; ++row) {
        const std::string text = formCells_[row]->textField->text();
        // The first empty row ends the attempt with an alert naming that row, before the progress
        // dial appears or anything is sent.
        if (text.empty()) {
            Notify::showAlertDialog({}, localized("trip_custCenter_password_01000", "提示"),
                                    localized("trip_frequentFlyer_controller_01006", "请填写") + " " + titleArray_[row]);
            return;
        }
        *targets[row] = StringUtil::convertEmpty(text);
    }
    // The host knows flight numbers in capitals; "ly1234" is the same flight.
    data.airPortNumber = StringUtil::uppercase(data.airPortNumber);
    ProgressIndicator::showDialWithWindow(nullptr);
    std::weak_ptr<CheckInOnlineVC> weak = selfAs<CheckInOnlineVC>();
    CheckInService().getSecretFromTovane3g(
        ifAlive(weak, [data](CheckInOnlineVC& s, const std::vector<std::string>& pair) {
            s.noLogencodeKey_ = pair[0];
            s.noLogdecodeKey_ = pair[1];
            std::weak_ptr<CheckInOnlineVC> again = s.selfAs<CheckInOnlineVC>();
            CheckInService().noLogincheckInOnLineWith(
                NoLoginCheckInModel::noLoginCheckInWithDic(data, s.noLogencodeKey_),
                ifAlive(again, [](CheckInOnlineVC& s2, const nlohmann::json& passes) { s2.checkedIn(passes, true); }),
                ifAlive(again, [](CheckInOnlineVC& s2, const std::optional<std::string>& text) {
                    ProgressIndicator::hideDialWithView(s2.view());
                    // With the flag down, switching to tab 0 does not load the list, as nothing
                    // was checked in.
                    s2.isCheckSuccess_ = false;
                    s2.alertIfOnTop({}, text);
                }));
        }),
        ifAlive(weak, [](CheckInOnlineVC& s, const std::optional<std::string>& text) {
            ProgressIndicator::hideDialWithView(s.view());
            s.alertIfOnTop({}, text);
        }));
}

void CheckInOnlineVC::checkedIn(const nlohmann::json& passes, bool withoutLogin) {
    ProgressIndicator::hideDialWithView(view());
    // Only the first pass of the reply is used. at(0) throws if the reply is an empty array or no
    // array at all, so callers must pass at least one entry.
    const BoardSubmitArg pass = BoardSubmitArg::initWithCheckInDic(passes.at(0));
    // A pass the history cannot keep still opens; the traveller is told it will not be there
    // after a restart.
    if (!isOrderContain(pass) && !saveCheckinHistory(pass))
        alertIfOnTop({}, localized("trip_store_failure_01002", "未能保存，请检查存储空间后重试"));
    // Someone using the form is on the other tab, so the list is not refreshed now; the flag makes
    // the next switch to tab 0 load it if a user is signed in. After a check-in from the list, the
    // refresh starts at once.
    if (withoutLogin) {
        isCheckSuccess_ = true;
        openBoardingPass(pass);
        return;
    }
    openBoardingPass(pass);
    if (myheaders_) myheaders_->beginRefreshing();
    pageNumber_ = 1;
}

void CheckInOnlineVC::openBoardingPass(const BoardSubmitArg& pass) {
    auto web = std::make_shared<CommonWebViewController>();
    web->setFrom("checkIn");
    web->setTitle(localized("trip_flights_controller_checkIn_DetailsBoardingVC_04000", "电子登机牌"));
    // A pass without an address or message still opens the page, with an empty string in its
    // place.
    web->setUrlString(pass.shareLongUrl.value_or(""));
    web->setMeg(pass.sendMsg.value_or(""));
    pushIfOnTop(web);
}

// ---- History

std::vector<BoardSubmitArg> CheckInOnlineVC::loadCheckinHistory() { return CheckinHistory::load(); }

// historyArray_ is the copy in memory that isOrderContain() searches. It has to be read before the
// first check-in, or a pass already stored would be added again.
void CheckInOnlineVC::loadData() { historyArray_ = loadCheckinHistory(); }

bool CheckInOnlineVC::isOrderContain(const BoardSubmitArg& pass) const {
    // isSamePass() decides what counts as a duplicate. With an empty history the loop does not run
    // and the pass counts as new.
    for (const auto& kept : historyArray_)
        if (kept.isSamePass(pass)) return true;
    return false;
}

bool CheckInOnlineVC::saveCheckinHistory(const BoardSubmitArg& pass) {
    // The result is kept until after the list has been read again, because checkedIn() uses it to
    // decide whether to warn the traveller.
    const bool kept = CheckinHistory::add(pass);
    // As the file has it: a refused pass is tried again when it is checked in again.
    historyArray_ = loadCheckinHistory();
    return kept;
}

void CheckInOnlineVC::toCheckIn() {
    ProgressIndicator::hideDialWithView(view());
    auto history = std::make_shared<CheckBoardingVC>("CheckBoardingVC");
    view()->endEditing(true);
    if (auto nav = navigationController()) nav->push(history, true);
}

// ---- Notices and login

std::string CheckInOnlineVC::noticeAddress(const std::string& path) {
    // Appending with "&" works because both notice paths already contain "?action=". A path
    // without a query would need "?" here.
    return Url::appendToTovane3GRootUrl(path) + "&type=" + InternationalUtil::userLanguageforHttp();
}

void CheckInOnlineVC::openNotice(const std::string& path, const std::string& title) {
    auto web = std::make_shared<CommonWebViewController>();
    web->setUrlString(noticeAddress(path));
    web->setTitle(title);
    if (auto nav = navigationController()) nav->push(web, true);
}

void CheckInOnlineVC::phoneKnow() {
    openNotice(kKnowPhonePath, localized("trip_flights_controller_checkIn_0100021", "手机办理乘机手续须知"));
}

void CheckInOnlineVC::dangerousKnow() {
    openNotice(kDangerousPath, localized("trip_flights_controller_checkIn_0100020", "旅客行李携带物品须知"));
}

void CheckInOnlineVC::toLoginView() {
    view()->endEditing(true);
    // The list is refreshed by viewDidAppear() after a login, so an earlier success on the form
    // need not trigger a load as well.
    isCheckSuccess_ = false;
    auto login = std::make_shared<LoginViewController>("LoginViewController");
    auto self = selfAs<CheckInOnlineVC>();
    // Login gets weak pointers only, so it does not keep this screen alive.
    login->setLoginViewCallbackDelegate(std::weak_ptr<LoginViewCallbackDelegate>(self));
    login->setObject(std::weak_ptr<ui::ViewController>(self));
    login->setTitle(localized("trip_custCenter_login_01000", "登 录"));
    if (auto nav = navigationController()) nav->push(login, true);
}

void CheckInOnlineVC::callbackLoginInSuccess(const std::any&) {
    // Attached before the pop, because the pop brings this screen back and viewDidAppear() only
    // starts a refresh if the header exists.
    if (index_ == 0) attachRefreshViews();
    if (auto nav = navigationController()) nav->pop(true);
}

// ---- The form

std::shared_ptr<ui::TextField> CheckInOnlineVC::formField(int row) const {
    // Null for a row outside 0 to 3 and for a row whose cell has not been built by viewDidLoad()
    // yet.
    if (row < 0 || row > 3 || !formCells_[static_cast<std::size_t>(row)]) return nullptr;
    return formCells_[static_cast<std::size_t>(row)]->textField;
}

bool CheckInOnlineVC::shouldBeginEditing(ui::TextField& field) {
    if (field.tag() == CheckInOnlineCell::kFieldTagBase + 1) {
        // The date is only ever chosen on the sheet.
        view()->endEditing(true);
        openDateSheet();
        // Refusing the edit keeps the keyboard closed, so no free text can get into the date
        // field.
        return false;
    }
    return MyNavigationViewController::shouldBeginEditing(field);
}

void CheckInOnlineVC::didBeginEditing(ui::TextField& field) {
    // Tag 203 is row 3, the lowest field. The content is lifted for it so that the keyboard does
    // not cover it; toHidenKey() moves it back.
    if (field.tag() == CheckInOnlineCell::kFieldTagBase + 3 && !checkInTallScreen()) moveContentTo(kLiftForDocument);
}

bool CheckInOnlineVC::shouldReturn(ui::TextField& field) {
    switch (field.tag() - CheckInOnlineCell::kFieldTagBase) {
    // Return goes from row 0 straight to row 2, since row 1 takes no typing. From row 3 it closes
    // the keyboard: tag 203 - 200 = 3 falls to the default.
    case 0: formField(2)->becomeFirstResponder(); break;
    case 2: formField(3)->becomeFirstResponder(); break;
    default: toHidenKey(); break;
    }
    return true;
}

void CheckInOnlineVC::toHidenKey() {
    view()->endEditing(true);
    moveContentTo(0);
}

void CheckInOnlineVC::moveContentTo(double y) {
    // Already in place, so no animation is started. toHidenKey() calls this on every tap, mostly
    // with nothing to move.
    if (view()->bounds().origin.y == y) return;
    ui::Animation::beginAnimations("ResizeForKeyboard");
    ui::Animation::setAnimationDuration(0.5);
    auto b = view()->bounds();
    // Shifting the origin of the bounds moves all subviews without touching their frames: a
    // positive y moves them up, and 0 restores the layout.
    b.origin.y = y;
    view()->setBounds(b);
    ui::Animation::commitAnimations();
}

void CheckInOnlineVC::openDateSheet() {
    view()->endEditing(true);
    // A new sheet is made each time, but the picker is reused, so it reopens on the date chosen
    // last.
    dateSheet_ = std::make_shared<ZQActionSheet>(localized("trip_frequentFlyer_controller_030014", "选择日期"),
                                                 selfAs<CheckInOnlineVC>(), true, true);
    dateSheet_->setTag(kDateSheetTag);
    const auto now = DeviceCalendar::now();
    datePicker_->setLocale(InternationalUtil::getCurrLocale());
    datePicker_->setMinimumDate(now);
    // 36500 days is 100 years of 365 days, counted from now.
    datePicker_->setMaximumDate(DeviceCalendar::addDays(now, 36500));
    // The kept date may have fallen behind the new minimum while the screen stayed open, so it is
    // raised to now.
    if (datePicker_->date() < now) datePicker_->setDate(now);
    const double width = dateSheet_->bounds().size.width;
    // A sheet that reports no width yet gets the 320 points the picker was created with.
    datePicker_->setFrame(ui::Rect(0, 0, width > 0 ? width : 320, 246));
    dateSheet_->addContentView(datePicker_);
    dateSheet_->showInView(view());
}

void CheckInOnlineVC::actionSheet(ZQActionSheet& sheet, int buttonIndex) {
    // Button 1 confirms the choice; any other button leaves the field as it was. The tag check
    // ignores other sheets that report to this screen.
    if (sheet.tag() != kDateSheetTag || buttonIndex != 1) return;
    formField(1)->setText(DeviceCalendar::format(datePicker_->date(), "yyyy-MM-dd"));
}

std::string CheckInOnlineVC::encryptCardNoWithCardNo(const std::string& cardNo) {
    // Works on whole UTF-8 characters, so a multi-byte character is never cut in half.
    const auto chars = utf8Characters(cardNo);
    if (chars.size() <= 5) return cardNo;
    std::string out = chars[0] + chars[1];
    // The stars stand for all but the first two and last two characters, so the length stays the
    // same: "12345678" gives 8 - 4 = 4 stars and "12****78". Five characters or fewer are returned
    // unchanged above.
    out.append(chars.size() - 4, '*');
    return out + chars[chars.size() - 2] + chars[chars.size() - 1];
}
