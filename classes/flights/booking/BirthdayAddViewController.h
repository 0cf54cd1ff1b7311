#pragma once
// The step that collects missing birth dates before an order is submitted. The fill-in screen
// pushes it when outbound passengers lack a birth date; it lists them, takes each date from a
// date sheet, checks it against the passenger type's age range at the flight dates, writes the
// dates into the booking and the saved-passenger file, and then opens the elderly declaration
// or posts "SubmitOrder", on which the fill-in screen below submits. Last it saves the completed
// passengers to the account without waiting for the answer. A completed passenger with no saved
// entry on the device is not added to the file, and never stops the booking.
#include <memory>
#include <string>
#include <vector>

#include "classes/common/controls/ZQActionSheet.h"
#include "classes/flights/booking/OrderInfo.h"
#include "classes/passengers/FrequentFlyer.h"
#include "classes/passengers/FrequentFlyerCache.h"
#include "classes/passengers/PassengerRequest.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

class BirthdayAddViewController : public MyNavigationViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public ZQActionSheetDelegate {
public:
    // A row's date field carries this plus the row as tag; the row's button the row.
    static constexpr int kFieldTagBase = 200;
    static constexpr int kDateSheetTag = 1;
    static constexpr double kRowHeight = 44;

    BirthdayAddViewController() : MyNavigationViewController("BirthdayAddViewController") {}
    std::string className() const override { return "BirthdayAddViewController"; }

    // The booking; the shared one unless the opener hands another.
    std::shared_ptr<OrderInfo> orderInfo() const { return orderInfo_; }
    void setOrderInfo(std::shared_ptr<OrderInfo> o) { orderInfo_ = std::move(o); }

    void viewDidLoad() override;

    int numberOfSections(ui::TableView&) override { return 1; }
    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView&, ui::IndexPath) override { return kRowHeight; }

    // A row's button: the date sheet for that row.
    void clickAddBirthdayBtn(ui::Control& sender);
    void birthdayButtonClick(ui::Control& sender);
    void actionSheet(ZQActionSheet& sheet, int buttonIndex) override;
    // Checks every date, writes them back and goes on with the submission.
    void clickSureAndNextBtn();

    // Age ranges at the flight dates ("yyyy-MM-dd" birth date).
    bool clickFullAdultBirthday(const std::string& birthday) const;
    bool clickFullChildBirthday(const std::string& birthday) const;
    bool clickFullInfantBirthday(const std::string& birthday) const;

    const std::vector<FrequentFlyer>& frequentFlyerArray() const { return frequentFlyerArray_; }
    std::shared_ptr<ui::TableView> dataTableView() const { return dataTableView_; }
    std::shared_ptr<ui::Label> birthdayAddDesLabel() const { return birthdayAddDesLabel_; }
    std::shared_ptr<ui::DatePicker> birthdayDataPicker() const { return birthdayDataPicker_; }
    std::shared_ptr<ui::Button> sureAndNextBtn() const { return sureAndNextBtn_; }

private:
    void registerSubmitOrderNeedCancelURL();
    void setSureAndNextBtn();
    void changePassengerToFrequentFlyer();
    // The first record whose date is missing or out of its type's range: its message.
    std::string firstRefusal() const;
    // Dates into the booking and the saved passengers' file; false when the file refused one.
    bool writeBack();
    void savePassengerToNetwork();
    static void toSaveGuoNeiPassenger(const PassengerRequest::Params& dic);
    std::string returnFlightDate() const;

    std::shared_ptr<OrderInfo> orderInfo_;
    std::vector<FrequentFlyer> frequentFlyerArray_;
    // The booking passengers the records were made from, in the same order.
    Passenger::List sourcePassengers_;
    std::shared_ptr<ui::DatePicker> birthdayDataPicker_;
    std::shared_ptr<ZQActionSheet> birthdayDataSheet_;
    std::weak_ptr<ui::TextField> tempObj_;
    std::shared_ptr<FrequentFlyerCache> frequentFlyerCache_;
    std::shared_ptr<ui::TableView> dataTableView_;
    std::shared_ptr<ui::Label> birthdayAddDesLabel_;
    std::shared_ptr<ui::Button> sureAndNextBtn_;
};
