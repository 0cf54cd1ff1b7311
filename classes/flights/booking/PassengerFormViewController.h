#pragma once
// What the two passenger forms of a booking share: one saved-passenger record edited through a
// table of chooser and text rows, a passenger-type sheet, a birth-date sheet, the document-type
// picker, and the confirmation that turns the record into an order passenger, checks it, puts
// it into the booking state and the saved passengers on the device, tells the opener of a new
// passenger and closes. A form that fails a check stays open and has written nothing. A saved
// passengers' file that refuses the record is said; the booking and the opener have it still.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classes/common/IfAlive.h"
#include "classes/common/controls/RichTextLabel.h"
#include "classes/common/controls/ZQActionSheet.h"
#include "classes/flights/booking/OrderInfo.h"
#include "classes/passengers/CardTypeSelectViewController.h"
#include "classes/passengers/FrequentFlyer.h"
#include "classes/passengers/ViewCallBackDelegate.h"
#include "classes/flights/products/SaleRules.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

class PassengerFormViewController : public MyNavigationViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public ui::PickerViewDataSource,
                                    public ui::PickerViewDelegate,
                                    public ZQActionSheetDelegate,
                                    public CardTypeViewCallBackDelegate,
                                    public ViewCallBackDelegate,
                                    public RichTextLabelDelegate {
public:
    static constexpr int kTypeSheetTag = 100, kGenderSheetTag = 103, kOverBaggageSheetTag = 200;
    static constexpr int kBirthdaySheetTag = 10, kExpirySheetTag = 13;

    // One row of the passenger section: a chooser (a button over the row showing a value) or a
    // text row (a title beside a field).
    struct Row {
        bool isButton = false;
        std::string title;
        std::string value;       // a chooser's value or placeholder; a text row's current value
        std::string placeholder; // text rows
        std::function<void()> action;
        std::shared_ptr<ui::TextField> field;
    };

    // Set by the opener before the push.
    std::optional<FrequentFlyer> frequentFlyer;
    bool isModifyAction = false;
    int passengerModifyIndex = 0;
    // The product rows of this passenger, in that order on screen; the form makes them for a
    // new passenger, the opener gives them for a passenger of the order.
    InsuranceProduct::Rows safetyArray;
    CheckInProduct::Rows checkInArray;
    OverBaggageProduct::Rows overBaggageArray;

    std::shared_ptr<OrderInfo> orderInfo() const { return orderInfo_; }
    void setOrderInfo(std::shared_ptr<OrderInfo> o) { orderInfo_ = std::move(o); }

    void viewDidLoad() override;
    // Off screen, the view goes; the next showing builds the form again from the record.
    void didReceiveMemoryWarning() override;

    void confirmBtnClick();
    void birthdayButtonClick();
    void cardTypeButtonClick();
    void hideKeyboard();

    // Document-type picker.
    using ViewCallBackDelegate::callBack;
    void callBack(const CardType& cardType, const CardType::List& cardTypeList) override;

    // Product rows.
    void changeInsuranceSwitch(const InsuranceSwitchChange& change) override;
    void changeCheckInSwitch(const CheckInSwitchChange& change) override;
    void clickOverBaggageBtn(const OverBaggageButtonClick& click) override;
    void richTextLabelClickLink(RichTextLabel& label, const std::string& url) override;

    // Table.
    int numberOfSections(ui::TableView& t) override;
    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView& t, ui::IndexPath ip) override;
    void willBeginDragging(ui::ScrollView&) override { hideKeyboard(); }

    // Type and gender sheets.
    int numberOfComponents(ui::PickerView&) override { return 1; }
    int numberOfRows(ui::PickerView& p, int component) override;
    std::string titleForRow(ui::PickerView& p, int row, int component) override;
    std::shared_ptr<ui::View> viewForRow(ui::PickerView& p, int row, int component,
                                         std::shared_ptr<ui::View> reusing) override;
    using ui::TableViewDelegate::didSelectRow; // the table's, beside the sheet's below
    void didSelectRow(ui::PickerView& p, int row, int component) override;
    void actionSheet(ZQActionSheet& sheet, int buttonIndex) override;

    // Text fields.
    bool shouldBeginEditing(ui::TextField& field) override;
    void didEndEditing(ui::TextField& field) override;

    const std::vector<Row>& dataSource() const { return dataSource_; }
    std::shared_ptr<ui::TableView> internationalTableView() const { return internationalTableView_; }
    int frequentFlyerModifyIndex() const { return frequentFlyerModifyIndex_; }
    const std::optional<CardType>& selCardType() const { return cardType_; }
    std::shared_ptr<ui::DatePicker> birthdayDataPicker() const { return birthdayDataPicker_; }

protected:
    explicit PassengerFormViewController(std::string nibName);

    // The two forms' own parts.
    virtual bool isDomesticForm() const = 0;
    virtual std::string titleKey() const = 0;
    virtual void initLayout() = 0;
    // The record field that holds the document type id.
    virtual std::optional<std::string>& recordCardType() = 0;
    // The value label tag of a chooser row.
    virtual int valueLabelTag(int row) const = 0;
    // A field's text goes into the record.
    virtual void storeField(const ui::TextField& field) = 0;
    // Positions of the birth-date and document-type rows in the current layout.
    virtual int birthdayRow() const = 0;
    virtual int cardTypeRow() const = 0;
    virtual void prepareField(ui::TextField& field) = 0;
    virtual int sectionCount() const = 0;
    // The product rows of a new passenger of the record's type.
    virtual void initProducts() = 0;
    // Rules of the booking kind on the new passenger; they raise the first one broken.
    virtual void checkRules(const Passenger& passenger) = 0;
    // The type chosen on the type sheet.
    virtual void typeChosen(int row) = 0;
    virtual void genderChosen(int /*row*/) {}
    virtual void dateConfirmed(int /*sheetTag*/, const std::string& /*date*/) {}
    virtual void afterCardTypesLoaded() {}
    // The form's own lists, read before the first layout.
    virtual void initData() {}
    virtual void afterCardTypeChosen() {}

    // Product choices of this passenger copied into the order passenger.
    virtual void buyInsurance(Passenger& passenger);
    void buyCheckIn(Passenger& passenger);
    void buyOverBaggage(Passenger& passenger);

    void initCardType();
    void getCardType();
    std::shared_ptr<ui::TextField> makeField(int tag, ui::KeyboardType keyboard);
    Row buttonRow(const std::string& title, const std::string& value, std::function<void()> action);
    template <class T>
    std::function<void()> act(void (T::*action)()) {
        return ifAlive(selfAs<T>(), action);
    }
    // A record's date as the rows show it ("yyyyMMdd" as "yyyy-MM-dd"); "" without one.
    static std::string dateText(const std::optional<std::string>& text);
    static std::string cardTypePlaceholder();
    Row textRow(const std::string& title, const std::string& placeholder, const std::optional<std::string>& value,
                const std::shared_ptr<ui::TextField>& field);
    void showTypeSheet(int tag, const std::string& title, const std::vector<std::string>& names, int selectedLine);
    void showDateSheet(int tag, const std::string& title, const std::shared_ptr<ui::DatePicker>& picker,
                       foundation::WallTime earliest, foundation::WallTime latest,
                       const std::optional<std::string>& current, int labelRow);
    // Remembers the value label of a chooser row, where a picker's answer goes.
    void rememberLabel(int row);
    void showInLabel(const std::string& text);
    bool fieldsLocked() const;
    void reload();

    std::shared_ptr<OrderInfo> orderInfo_;
    std::weak_ptr<ViewCallBackDelegate> callBackDelegate_;
    std::vector<Row> dataSource_;
    std::vector<std::string> pickerViewDataSource_;
    CardType::List cardTypeList_;
    std::optional<CardType> cardType_;
    int frequentFlyerModifyIndex_ = -1;
    std::shared_ptr<ui::TableView> internationalTableView_;
    bool viewBuiltOnce_ = false;
    std::shared_ptr<ZQActionSheet> typeSheet_, dateSheet_;
    std::shared_ptr<ui::DatePicker> birthdayDataPicker_, activeDatePicker_;
    std::weak_ptr<ui::Label> tempObj_;
    int tempRow_ = -1;
    std::vector<std::shared_ptr<ui::TextField>> fields_;

private:
        // Places the product row at position k of the product rows into the cell's content.
    std::shared_ptr<ui::View> productRow(ui::View& content, int k);
    void overBaggageChosen(int row);

    std::optional<OverBaggageButtonClick> overBaggageArgDic_;
    bool buyFirstOverBaggage_ = false, buySecondOverBaggage_ = false;
};
