#pragma once
// "在线值机": two tabs. The signed-in traveller's tickets that can be checked in now, five a
// page (pull down reloads, pull up appends the next page; a page that fails is asked again by
// the next pull), a tap checking the ticket in; and a form checking a ticket in by flight
// number, date, name and document number without login. Every request first fetches a fresh
// key pair. A boarding pass opens as the host's page (only while this screen is on top) and
// is kept in the device's history unless the same pass is already there (a pass the history
// cannot keep still opens, and the traveller is told); "值机记录" opens that history. Signed
// out, the tickets tab offers the login and asks the host for nothing.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "classes/common/controls/SegmentCustom.h"
#include "classes/common/controls/ZQActionSheet.h"
#include "classes/flights/checkin/BoardSubmitArg.h"
#include "classes/flights/checkin/CheckOnlineModel.h"
#include "classes/flights/checkin/CheckPersonData.h"
#include "classes/screens/LoginViewCallbackDelegate.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshView.h"
#include "platform/ui/TableView.h"

class CheckInOnlineCell;
class TapOutsideButtons;

class CheckInOnlineVC : public MyNavigationViewController,
                        public ui::TableViewDataSource,
                        public ui::TableViewDelegate,
                        public SegmentCustomDelegate,
                        public ZQActionSheetDelegate,
                        public LoginViewCallbackDelegate {
public:
    static constexpr int kPageRange = 5;
    static constexpr int kDateSheetTag = 300;
    static constexpr double kLiftForDocument = 80;
    static constexpr double kRefreshEndDelay = 2;

    explicit CheckInOnlineVC(std::string nibName = "CheckInOnlineVC");
    ~CheckInOnlineVC() override;
    std::string className() const override { return "CheckInOnlineVC"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // Tables: the ticket list and the form.
    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView& t, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

    void selectWithButtonIndex(int index) override;
    void actionSheet(ZQActionSheet& sheet, int buttonIndex) override;
    void callbackLoginInSuccess(const std::any& object) override;

    bool shouldBeginEditing(ui::TextField& field) override;
    void didBeginEditing(ui::TextField& field) override;
    bool shouldReturn(ui::TextField& field) override;

    // Actions.
    void nextWay();
    void phoneKnow();
    void dangerousKnow();
    void toLoginView();
    void toHidenKey();
    void toCheckIn();

    // History of the device.
    static std::vector<BoardSubmitArg> loadCheckinHistory();
    void loadData();
    bool isOrderContain(const BoardSubmitArg& pass) const;
    // False when the history's file refused the pass.
    bool saveCheckinHistory(const BoardSubmitArg& pass);

    // All but the first two and last two characters masked, for texts longer than 5.
    static std::string encryptCardNoWithCardNo(const std::string& cardNo);
    // The address of a notice page in the current language.
    static std::string noticeAddress(const std::string& path);

    int index() const { return index_; }
    int pageNumber() const { return pageNumber_; }
    bool isCheckSuccess() const { return isCheckSuccess_; }
    const std::vector<CheckOnlineModel>& orderListArray() const { return orderListArray_; }
    const std::vector<BoardSubmitArg>& historyArray() const { return historyArray_; }
    std::shared_ptr<ui::TableView> myTableView() const { return myTableView_; }
    std::shared_ptr<ui::TableView> formTableView() const { return formTableView_; }
    std::shared_ptr<ui::RefreshView> myheaders() const { return myheaders_; }
    std::shared_ptr<ui::RefreshView> myfooters() const { return myfooters_; }
    std::shared_ptr<ui::Label> emptyLabel() const { return emptyLabel_; }
    std::shared_ptr<ui::View> headingView() const { return headingView_; }
    std::shared_ptr<ui::DatePicker> datePicker() const { return datePicker_; }
    std::shared_ptr<ui::TextField> formField(int row) const;

private:
    void showMyCheckTickView();
    void showOtherView();
    void attachRefreshViews();
    void refreshFirstPage();
    void loadMore();
    void loadTicketList();
    // `replyKey` is the reply text of the pair that fetched this page.
    void ticketsArrived(int page, const std::vector<CheckOnlineModel>& tickets, const std::string& replyKey);
    void ticketListFailed(int page, const std::optional<std::string>& text);
    void endRefreshingLater();
    void checkInTicket(std::size_t row);
    void checkedIn(const nlohmann::json& passes, bool withoutLogin);
    void openBoardingPass(const BoardSubmitArg& pass);
    void openNotice(const std::string& path, const std::string& title);
    void openDateSheet();
    void moveContentTo(double y);
    static std::string cardTextFor(const CheckOnlineModel& ticket, const std::string& replyKey);

    int index_ = 0;
    int pageNumber_ = 1;
    bool isCheckSuccess_ = false;
    std::vector<CheckOnlineModel> orderListArray_;
    // Each row's document number as shown: deciphered when its page came, under that page's pair.
    std::vector<std::string> cardTexts_;
    std::vector<BoardSubmitArg> historyArray_;
    std::vector<std::string> titleArray_, placeHoderArray_;
    std::vector<int> keyTypeArray_;
    std::string encodeKey_, decodeKey_, loginencodeKey_, logindecodeKey_, noLogencodeKey_, noLogdecodeKey_;

    std::shared_ptr<SegmentCustom> segment_;
    std::shared_ptr<ui::View> panel1_, panel2_, headingView_;
    std::shared_ptr<ui::TableView> myTableView_, formTableView_;
    std::shared_ptr<ui::Label> emptyLabel_;
    std::shared_ptr<ui::Button> goToLogoInButton_, nextButton_, knowPhoneButton_, dangerousButton_, hideKeyButton_;
    std::array<std::shared_ptr<CheckInOnlineCell>, 4> formCells_;
    std::shared_ptr<ui::RefreshView> myheaders_, myfooters_;
    std::shared_ptr<ui::DatePicker> datePicker_;
    std::shared_ptr<ZQActionSheet> dateSheet_;
    std::shared_ptr<TapOutsideButtons> tapFilter_;
    ui::Rect listFrame_;
};
