#pragma once
// Adds one saved passenger, or changes or deletes one, in the domestic form (Chinese name,
// domestic document, birth date, phone) or the international one (English names, gender, birth
// date, issuing country, document, expiry, nationality, phone). Every row's value lives in its
// kept cell from the start, so a save checks and reads all rows, seen or not. After a save the
// first list page tells whether the passenger is over 70; such a passenger is led on to the
// proof material, anyone else sees the success alert and returns to the list. A save runs one
// at a time: taps on save while one runs are ignored.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/common/controls/FunctionListDelegate.h"
#include "classes/common/controls/ZQActionSheet.h"
#include "classes/passengers/NewPassengerCell.h"
#include "classes/passengers/NewPassengerDelegate.h"
#include "classes/passengers/NewPassengerModel.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TableView.h"

class NewPassengeriewController : public MyNavigationViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public ui::AlertViewDelegate,
                                  public ui::PickerViewDataSource,
                                  public ui::PickerViewDelegate,
                                  public FunctionListDelegate,
                                  public ZQActionSheetDelegate {
public:
    static constexpr int kAddedAlertTag = 1212;
    static constexpr int kChangedAlertTag = 1213;

    NewPassengeriewController();
    std::string className() const override { return "NewPassengeriewController"; }

    // Set by the opener before the push.
    bool isAdd = false;
    bool isInteratiional = false;
    std::weak_ptr<NewPassengerDelegate> delegate;
    std::optional<NewPassengerModel> dataDic;
    std::optional<NewPassengerModel> tempNewPass;
    nlohmann::json cardTypeArray = nlohmann::json::array();
    nlohmann::json cardTypeArray1 = nlohmann::json::array();
    nlohmann::json cityListArray = nlohmann::json::array();

    void viewDidLoad() override;
    void backPrePage(ui::View* sender) override;
    void backPrePageWithRefresh();

    void saveData();
    void uploadCertificationClick();
    void toDelegatePassenger();

    // Form rows.
    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView&, ui::IndexPath) override { return 45; }
    bool canEditRow(ui::TableView&, ui::IndexPath) override { return false; }
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;
    void textFromeIndex(const std::string& text, int tableIndex) override;
    void actionSheet(ZQActionSheet& sheet, int buttonIndex) override;
    int numberOfComponents(ui::PickerView&) override { return 1; }
    int numberOfRows(ui::PickerView&, int) override { return static_cast<int>(genderArray_.size()); }
    std::string titleForRow(ui::PickerView&, int row, int) override;
    double rowHeightForComponent(ui::PickerView&, int) override { return 50; }
    void didSelectRow(ui::PickerView& p, int row, int component) override;
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

    // Keyboard: the return key moves through the typed rows; on a 480-point screen the domestic
    // form lifts its lower rows 80 points above the keyboard and a tap beside the form closes it.
    bool shouldBeginEditing(ui::TextField& field) override;
    void didBeginEditing(ui::TextField& field) override;
    bool shouldReturn(ui::TextField& field) override;
    void keyBoardResign() override;
    void keyboardWillShow(const foundation::Notification& n) override;

    // The field of a row (tag 100 + row domestic, 200 + row international).
    std::shared_ptr<ui::TextField> fieldOfRow(int row) const;
    bool isOldMode() const;
    bool isRefreshPopViewController() const { return isRefreshPopViewController_; }
    bool isSaving() const { return saving_; }
    std::shared_ptr<ui::TableView> listTableView() const { return listTableView_; }
    std::shared_ptr<ui::Button> saveButton() const { return saveButton_; }
    std::shared_ptr<ui::Button> nextButton() const { return nextButton_; }
    std::shared_ptr<ui::Button> rButton() const { return rButton_; }
    std::shared_ptr<ui::Button> keyboardCover() const { return keyboardCover_; }

private:
    int rowCount() const { return isInteratiional ? 10 : 5; }
    std::vector<std::string> titles() const;
    std::vector<std::string> editedValues() const;
    void buildForm();
    std::shared_ptr<NewPassengerCell> buildRow(int row, const std::vector<std::string>& values);
    std::string rowText(int row) const;
    // The form read into a model, or nothing after showing why it cannot be saved.
    std::optional<NewPassengerModel> readForm(bool forSave);
    void sendSave(NewPassengerModel model);
    void saveAnswered(const nlohmann::json& reply);
    void checkAfterSave();
    void checkAnswered(const std::vector<NewPassengerModel>& list);
    // The proof button (not a save) also hands over the English names.
    void openProof(const nlohmann::json& plain, bool fromSave);
    void deletePassenger(const std::string& userCustId);
    void saveEnded();
    void showTitledAlert(const std::string& message, int tag = 0, bool withDelegate = false);
    void openListPicker(int row, bool countries);
    void openDateSheet(bool birthDay);
    void moveBoundsTo(double y);
    bool isTallScreen() const;

    std::shared_ptr<ui::TableView> listTableView_;
    std::shared_ptr<ui::Button> saveButton_, nextButton_, rButton_, keyboardCover_;
    std::map<int, std::shared_ptr<NewPassengerCell>> tempReuseDict_;
    std::vector<std::string> genderArray_;
    std::vector<std::string> cartNameArray1_, cartNameArray2_, cityArray_;
    std::shared_ptr<ui::DatePicker> earliestDataPicker_, mainDatePicker_;
    std::shared_ptr<ZQActionSheet> genterSheet_, earliestDataSheet_;
    int textTag_ = 0;
    bool isGneder_ = false, isBirsDay_ = false;
    bool isRefreshPopViewController_ = false;
    bool saving_ = false;
    nlohmann::json plainOfSave_;
};
