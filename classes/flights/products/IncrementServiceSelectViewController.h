#pragma once
// Buying products for a paid air order. The order's passengers stand in a strip of cards at the
// top; the centred passenger's segments are the table's sections and their offers its rows,
// chosen by a switch, on the extra-baggage picker, on the seat map page or on a product page.
// The foot bar shows the subtotal of every passenger's choices; paying books them all in one
// batch and opens the order's sub-order list, where the new sub-order is paid. A choice lives
// in its offer (the records are shared with the rows and the pages); the selection keeps the
// chosen offers in the order chosen, each once. A seat counts as chosen while it has a seat id,
// whatever its price.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "classes/common/controls/RichTextLabel.h"
#include "classes/common/controls/ZQActionSheet.h"
#include "classes/flights/products/IncrementServiceForBaggage.h"
#include "classes/flights/products/OpenFlow.h"
#include "classes/flights/products/ProductBar.h"
#include "classes/flights/products/SelectSeatViewDeleget.h"
#include "classes/flights/products/ServiceSelectViewDeleget.h"
#include "classes/flights/products/TicketForIncrement.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"

class IncrementServiceSelectViewController : public MyNavigationViewController,
                                             public ui::TableViewDataSource,
                                             public ui::TableViewDelegate,
                                             public ui::PickerViewDataSource,
                                             public ui::PickerViewDelegate,
                                             public ui::AlertViewDelegate,
                                             public ZQActionSheetDelegate,
                                             public RichTextLabelDelegate,
                                             public ServiceSelectViewDeleget,
                                             public SelectSeatViewDeleget,
                                             public OpenFlowDelegate {
public:
    static constexpr int kCloseTag = 1; // closing the alert closes the screen

    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "IncrementServiceSelectViewController"; }

    void setOrderNo(std::string v) { orderNo_ = std::move(v); }
    const std::string& orderNo() const { return orderNo_; }
    void setMoneyClassId(std::string v) { moneyClassId_ = std::move(v); }
    const std::string& moneyClassId() const { return moneyClassId_; }
    void setCovertMoneyClassId(int v) { covertMoneyClassId_ = v; }
    int covertMoneyClassId() const { return covertMoneyClassId_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void backPrePage(ui::View* sender) override;

    void goToPay();
    void switchValueChanged(ui::Switch& sender);
    void selectPicker(ui::Control& sender);
    void selectWebView(ui::Control& sender);
    void selectSeatWebView(ui::Control& sender);

    void setSelectButtonLabel(int tag, const std::string& name, const std::string& price,
                              const std::string& prodId) override;
    void setSelectSeatLabel(int tag, const SeatsByPerson& seats) override;
    void selectionDidChange(int index) override;
    void actionSheet(ZQActionSheet& sheet, int buttonIndex) override;
    void richTextLabelClickLink(RichTextLabel& label, const std::string& url) override;
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

    // Table.
    int numberOfSections(ui::TableView& t) override;
    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForHeader(ui::TableView& t, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& t, int section) override;

    // Picker.
    int numberOfComponents(ui::PickerView&) override { return 1; }
    int numberOfRows(ui::PickerView& p, int component) override;
    std::string titleForRow(ui::PickerView& p, int row, int component) override;

    const std::vector<IncrementPerson>& persons() const { return persons_; }
    const std::vector<IncrementServicePtr>& selectedIncrementService() const { return selectedIncrementService_; }
    const std::string& incrementOrderId() const { return incrementOrderId_; }
    std::shared_ptr<ui::TableView> tableView() const { return tableView_; }
    std::shared_ptr<OpenFlow> openFlow() const { return openFlow_; }
    std::shared_ptr<ui::Label> amountLabel() const { return bar_.amount; }
    std::shared_ptr<ui::View> bottomBar() const { return bar_.view; }
    std::shared_ptr<ui::Label> noProductLabel() const { return noProductLabel_; }
    std::shared_ptr<ui::PickerView> servicePicker() const { return servicePicker_; }

    // The offer at a row tag of the shown passenger (nullptr beyond the last).
    IncrementServicePtr offerAt(int tag) const;

private:
    enum class RowKind { Tip, Switch, Button, Empty };
    RowKind kindOf(const IncrementService& offer) const;
    void queryOffers();
    void showOffers(const IncrementOffers& offers);
    void choose(const IncrementServicePtr& offer, bool chosen);
    // A picker or page choice: the rows again, the offer chosen at a price of 0 or more.
    void chosenByPrice(const IncrementServicePtr& offer);
    void subtotal();
    void openChoice(ui::Control& sender, const IncrementService& offer);
    void showClosingAlert(const std::string& title, const std::string& message, const std::string& button);

    std::string orderNo_;
    std::string moneyClassId_;
    int covertMoneyClassId_ = 0;
    std::vector<IncrementPerson> persons_;
    int nowSelected_ = 0;
    std::vector<TicketForIncrement> dataSource_;
    std::vector<IncrementServicePtr> selectedIncrementService_;
    // The same offers, so that telling whether one is chosen does not walk the list.
    std::unordered_set<const IncrementService*> chosen_;
    // The seat offers by ticket id and passenger name, as the seat map page reports seats: found
    // once per reply rather than by walking every passenger for each seat.
    std::map<std::pair<std::string, std::string>, std::vector<IncrementServicePtr>> seatOffers_;
    std::string incrementOrderId_;
    std::vector<IncrementServiceForBaggage> pickerData_;
    std::shared_ptr<ui::PickerView> servicePicker_;
    std::shared_ptr<ZQActionSheet> pickerActionSheet_;
    std::shared_ptr<OpenFlow> openFlow_;
    std::shared_ptr<ui::TableView> tableView_;
    ProductBar bar_;
    std::shared_ptr<ui::Label> noProductLabel_;
};
