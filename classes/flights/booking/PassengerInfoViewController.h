#pragma once
// The passenger picker of a booking: the account's saved passengers that fit the route kind and
// the fare, grouped by the first letter of the name, ticked in order; confirming turns the
// ticked ones into the booking state's outbound passengers. A confirmation the booking refuses
// (a duplicate) leaves the earlier passenger list as it was.
//
// Under every ticked passenger the row opens on that passenger's add-on products (insurance,
// online check-in, extra baggage) as the booking sells them to the passenger's type; confirming
// keeps the rows' state on the new order passengers. After each appearance a listed passenger's
// rows are built when first asked for (its row ticked), from the choices already kept on the
// order's passengers, and kept until the next appearance: the screen holds rows for the
// passengers it has shown ticked, not for the whole saved list.
//
// The host hands the saved passengers out a page at a time: pages are asked for until one comes
// back short (at most kMaxPassengerPages). A failed or refused look-up says so; the passengers
// kept on the device are listed still. Later openings in the booking list the saved passengers'
// file as it stands, with the corrections the forms and the birth-date step wrote to it: a write
// it refused left it whole. Only a file that cannot be read gives way to the host's list the
// booking keeps; a file that refused the host's list is listed with the host's passengers it
// lacks. The screen keeps the list it has shown, and lists the booking's own passengers with it
// (a new one the file refused among them), so that a file on the device that refuses a write
// never takes one off the list.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/common/controls/RichTextLabel.h"
#include "classes/common/controls/ZQActionSheet.h"
#include "classes/flights/booking/OrderInfo.h"
#include "classes/passengers/FrequentFlyer.h"
#include "classes/passengers/ViewCallBackDelegate.h"
#include "classes/flights/products/SaleRules.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TableView.h"

class PassengerInfoViewController : public MyNavigationViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public ViewCallBackDelegate,
                                    public RichTextLabelDelegate,
                                    public ZQActionSheetDelegate,
                                    public ui::PickerViewDataSource,
                                    public ui::PickerViewDelegate {
public:
    explicit PassengerInfoViewController(std::string nibName = "PassengerInfoViewController");
    std::string className() const override { return "PassengerInfoViewController"; }

    std::shared_ptr<OrderInfo> orderInfo() const { return orderInfo_; }
    void setOrderInfo(std::shared_ptr<OrderInfo> o) { orderInfo_ = std::move(o); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // A passenger form created this record: it is ticked.
    void addNewPassengerCallBack(const FrequentFlyer& record) override;
    // Opens the passenger form of the route kind for a new passenger.
    void addNewPassenger();
    void confirmBtnClick();

    int numberOfSections(ui::TableView& t) override;
    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView& t, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

    // Product rows: tags of the three blocks in a ticked passenger's cell.
    static constexpr int kInsuranceBlockTag = 10, kCheckInBlockTag = 12, kOverBaggageBlockTag = 14;
    static constexpr int kPassengerPageSize = 50, kMaxPassengerPages = 20;
    std::shared_ptr<ui::View> setInstanceView(int section, int row);
    std::shared_ptr<ui::View> setCheckInView(int section, int row);
    std::shared_ptr<ui::View> setOverBaggageView(int section, int row);
    void changeInsuranceSwitch(const InsuranceSwitchChange& change) override;
    void changeCheckInSwitch(const CheckInSwitchChange& change) override;
    void clickOverBaggageBtn(const OverBaggageButtonClick& click) override;
    void richTextLabelClickLink(RichTextLabel& label, const std::string& url) override;

    // The extra-baggage choice sheet.
    int numberOfComponents(ui::PickerView&) override { return 1; }
    int numberOfRows(ui::PickerView& p, int component) override;
    std::string titleForRow(ui::PickerView& p, int row, int component) override;
    std::shared_ptr<ui::View> viewForRow(ui::PickerView& p, int row, int component,
                                         std::shared_ptr<ui::View> reusing) override;
    void didSelectRow(ui::PickerView& p, int row, int component) override;

    // The letter a record is filed under.
    static std::string sectionLetter(const std::string& name);
    // What a saved-passenger reply is refused with, or nothing when it gives the list
    // ("ifSuccess" "Y"). A field of another type reads as missing: {"ifSuccess":1} is refused.
    static std::optional<std::string> refusalOf(const nlohmann::json& reply);
    const std::vector<FrequentFlyer>& selectedFrequentFlyerArr() const { return selected_; }
    std::shared_ptr<ui::TableView> passengerTableView() const { return passengerTableView_; }
    // Off screen, the view goes; the next showing builds it again.
    void didReceiveMemoryWarning() override;

private:
    void initData();
    void getFrequentFlyerCardTypeData();
    void getFrequentFlyerData();
    // The rows of the pages so far are held once, shared by the copies its handler goes through.
    void getFrequentFlyerPage(int page, std::shared_ptr<nlohmann::json> collected);
    void frequentFlyerFailed(const std::string& text);
    // Lists the host's reply with the device's own entries and writes that list to the saved
    // passengers' file.
    void parseFrequentFlyerData(const nlohmann::json& reply);
    // The saved passengers of a host reply, as the booking's route kind files them.
    std::vector<FrequentFlyer> hostRecords(const nlohmann::json& reply) const;
    void queryFrequentFlyer();
    void showFrequentFlyers(const std::vector<FrequentFlyer>& saved);
    const FrequentFlyer& recordAt(ui::IndexPath ip) const;
    bool isSelected(const FrequentFlyer& record) const;
    // The product rows of a listed passenger, built on the first ask; nothing outside the list.
    struct ProductRows {
        InsuranceProduct::Rows insurance;
        CheckInProduct::Rows checkIn;
        OverBaggageProduct::Rows overBaggage;
    };
    ProductRows* productsAt(int section, int row);
    template <class Rows>
    Rows* rowsAt(Rows ProductRows::*block, int section, int row) {
        auto* rows = productsAt(section, row);
        return rows ? &(rows->*block) : nullptr;
    }
    std::size_t productRowCount(int section, int row);
    // The name of a document type of the booking's route kind; nothing when there is none.
    const std::string* cardTypeName(int id) const;

    std::shared_ptr<OrderInfo> orderInfo_;
    bool isDomesticRoute_ = true;
    std::vector<std::string> frequentFlyerFirstWord_;
    std::map<std::string, std::vector<FrequentFlyer>> frequentFlyerDataSource_;
    // The saved passengers this screen lists: the host's with the device's, once read.
    std::optional<std::vector<FrequentFlyer>> listed_;
    std::vector<FrequentFlyer> selected_;
    bool selectionMade_ = false;
    std::shared_ptr<ui::TableView> passengerTableView_;
    std::shared_ptr<ui::Button> confirmBtn_;
    std::shared_ptr<ui::Button> addNewPassenger_;

    // Product rows of the listed passengers asked for since the last appearance, by position.
    std::map<std::pair<int, int>, ProductRows> products_;
    // The document types of the route kind by id (the first of each), read once per appearance
    // so that listing a long saved list does not read the whole type list per passenger.
    std::unordered_map<int, std::string> cardTypeNames_;
    std::shared_ptr<ZQActionSheet> divizActionSheet_;
    std::vector<std::string> overBaggageDataSource_;
    std::optional<OverBaggageButtonClick> overBaggageArgDic_;
    bool buyFirstOverBaggage_ = false, buySecondOverBaggage_ = false;
};
