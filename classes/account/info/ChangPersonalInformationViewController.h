#pragma once
// The traveller's profile form: name, sex, identity-document type and number, birth date and
// e-mail, sent as one modify-customer-information request. The form starts from the signed-in
// traveller's record; what the traveller has chosen or typed since wins over the record when
// rows are drawn again. Nothing is sent before the checks pass; the record changes only after
// the host's "Y".
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/account/info/ChangInfoArguments.h"
#include "classes/common/controls/FunctionListDelegate.h"
#include "classes/common/controls/ZQActionSheet.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TableView.h"

class ChangPersonalInformationViewController : public MyNavigationViewController,
                                               public ui::TableViewDataSource,
                                               public ui::TableViewDelegate,
                                               public ui::PickerViewDataSource,
                                               public ui::PickerViewDelegate,
                                               public ZQActionSheetDelegate,
                                               public FunctionListDelegate,
                                               public ui::AlertViewDelegate {
public:
    static constexpr int kSexSheetTag = 3;
    static constexpr int kBirthdaySheetTag = 1;
    static constexpr int kSavedAlertTag = 1256;

    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "ChangPersonalInformationViewController"; }

    void viewDidLoad() override;
    void backPrePage(ui::View* sender) override;

    // The account screen's document-type lists ("cardTypeId", "cardTypeName" dictionaries).
    void setCardTypeGuoNei(nlohmann::json list) { cardTypeGuoNei_ = std::move(list); }
    void setCardTypeGuoWai(nlohmann::json list) { cardTypeGuoWai_ = std::move(list); }
    const nlohmann::json& cardTypeGuoNei() const { return cardTypeGuoNei_; }
    const nlohmann::json& cardTypeGuoWai() const { return cardTypeGuoWai_; }

    void toGetCareTypeForGuoNeiList();
    void toGetCareTypeForGuoWaiList();
    void toGetCareType();
    void toGetCareTypeForGuoWai();

    void selectSex();
    void selectEarliestTime();
    void saveBtnClick();
    void changPersonInfo();
    // Ends all editing in the form's view (the keyboard goes away).
    void hideKeyboard();
    // The line under a row: full width, at the bottom of a 44-point row.
    static std::shared_ptr<ui::View> createCellSeparator();

    const ChangInfoArguments& changInfoArguments() const { return changInfoArguments_; }
    bool isLoading() const { return isLoading_; }
    std::shared_ptr<ui::TableView> myTableView() const { return myTableView_; }
    std::shared_ptr<ui::Button> saveBtn() const { return saveBtn_; }

    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView& t, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

    int numberOfComponents(ui::PickerView& p) override;
    int numberOfRows(ui::PickerView& p, int component) override;
    std::string titleForRow(ui::PickerView& p, int row, int component) override;
    std::shared_ptr<ui::View> viewForRow(ui::PickerView& p, int row, int component,
                                         std::shared_ptr<ui::View> reusing) override;
    double rowHeightForComponent(ui::PickerView& p, int component) override;
    void didSelectRow(ui::PickerView& p, int row, int component) override;

    void actionSheet(ZQActionSheet& sheet, int buttonIndex) override;
    void textFromeIndex(const std::string& text, int tableIndex) override;
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

    void didBeginEditing(ui::TextField& field) override;
    void didEndEditing(ui::TextField& field) override;
    bool shouldReturn(ui::TextField& field) override;

private:
    const nlohmann::json& typeList() const;
    void seedFromUser();
    void refreshCardTypeRow();
    // The cell holding the field, found among its ancestors (at most nine levels up).
    static std::shared_ptr<ui::View> cellOf(ui::View& field);
    std::shared_ptr<ui::TextField> fieldOfRow(int row) const;

    ChangInfoArguments changInfoArguments_;
    nlohmann::json cardTypeGuoNei_ = nlohmann::json::array();
    nlohmann::json cardTypeGuoWai_ = nlohmann::json::array();
    std::vector<std::string> sexLabArr_;
    std::shared_ptr<ui::TableView> myTableView_;
    std::shared_ptr<ui::Button> saveBtn_;
    std::shared_ptr<ui::Label> userlabel_;
    std::shared_ptr<ui::Label> sexlabel_;
    std::shared_ptr<ui::Label> labelIdType_;
    std::shared_ptr<ui::Label> labelBirthday_;
    std::shared_ptr<ui::Label> labelBirthdayNotif_;
    std::shared_ptr<ui::PickerView> sexPicker_;
    std::shared_ptr<ZQActionSheet> sexSheet_;
    std::shared_ptr<ui::DatePicker> birthdayDataPicker_;
    std::shared_ptr<ZQActionSheet> birthdayDataSheet_;
    std::shared_ptr<ui::TextField> fields_[6];
    bool cardTypeChosen_ = false;
    bool isLoading_ = false;
};
