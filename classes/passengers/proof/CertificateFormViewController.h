#pragma once
// What the three proof forms share. The chooser hands each the saved passenger; the form asks
// for the rest row by row, checks it in its order (the first gap is named in an alert), fetches
// a fresh key pair and submits. A date row opens a date sheet within the form's range; a
// photo row opens a sheet offering the album and, on a device with a camera, the camera (the
// camera alone asks for its permission). The picked picture is drawn at 440 x 440 and encoded
// as JPEG, held in memory for the upload only; the cropped part is what the form shows, over
// its row, and a tap on it opens it in the zoom viewer (from system version 6). On the health
// form a touch on the screen outside its rows and controls also flips the full-screen flag;
// when the touch lies on the picture, the picture grows over one second to the whole 320 x 480
// screen as the flag is set, or goes to 90 x 115 at (50, 65) as it is cleared. From version 6 a
// tap on the picture thus both opens the zoom viewer and moves the picture behind it; before
// version 6 the toggle alone enlarges it. The flight forms choose the document type from the
// list the passenger's tab offers, and look its id up in that same list. A success alert shows
// only while the form is on top; its button takes the traveller back to the saved-passenger
// list, marked for reloading. Leaving with Back cancels the key-pair fetch and the submission.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/common/controls/FunctionListDelegate.h"
#include "classes/common/controls/ZQActionSheet.h"
#include "classes/passengers/proof/CertificateSubmitEngine.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/device/ImagePickerController.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"

class CertificateFormViewController : public MyNavigationViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate,
                                      public ZQActionSheetDelegate,
                                      public ui::ActionSheetDelegate,
                                      public ui::AlertViewDelegate,
                                      public device::ImagePickerControllerDelegate,
                                      public FunctionListDelegate {
public:
    static constexpr int kDateSheetTag = 1;
    static constexpr int kPhotoSheetTag = 255;
    static constexpr double kPictureSide = 440;
    static constexpr double kJpegQuality = 0.7;

    using MyNavigationViewController::MyNavigationViewController;

    // Set by the chooser before the push.
    std::string userId, userName, birthday, oldCardType, oldCardTypeName, oldCardCode, oldPhone;
    nlohmann::json internationalDic;
    bool isOldInteratiional = false;
    bool isInteratiional = false;
    // The chooser's document-type lists, shared: a list that arrives later is seen here too.
    std::shared_ptr<nlohmann::json> cardTypeArray = std::make_shared<nlohmann::json>(nlohmann::json::array());
    std::shared_ptr<nlohmann::json> cardTypeArray1 = std::make_shared<nlohmann::json>(nlohmann::json::array());

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    int numberOfSections(ui::TableView&) override { return 1; }
    int numberOfRows(ui::TableView&, int) override { return static_cast<int>(rows_.size()); }
    double heightForRow(ui::TableView&, ui::IndexPath ip) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

    // Sheets, picker, result alert and document-type list.
    void actionSheet(ZQActionSheet& sheet, int buttonIndex) override;
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;
    void didFinishPickingImage(device::ImagePickerController& picker, const foundation::Image& original,
                               const foundation::Image& edited) override;
    void didCancel(device::ImagePickerController& picker) override;
    void textFromeIndex(const std::string& text, int tableIndex) override;

    // The shown picture in the zoom viewer (from system version 6).
    void magnifyImage();
    // Flipped by each touch on the screen outside its rows and controls (the health form).
    bool isFullScreen() const { return isFullScreen_; }
    // The commit button: checks, then the key pair and the submission.
    virtual void btnCommitClick() = 0;

    std::shared_ptr<ui::TableView> myTableView() const { return myTableView_; }
    std::shared_ptr<ui::DatePicker> datePicker() const { return datePicker_; }
    std::shared_ptr<ui::ImageView> imageView() const { return imageView_; }
    std::shared_ptr<ui::Button> btnCommit() const { return btnCommit_; }
    // The names the document-type list offers (the passenger's tab decides which list).
    std::vector<std::string> offeredCardTypeNames() const;
    const std::string& txtCardTypeId() const { return txtCardTypeId_; }
    bool isCameraValid() const { return isCameraValid_; }

protected:
    // One row of the form: its caption, its field, and what choosing it does.
    enum class RowKind { Plain, Date, CardType, Photo };
    struct Row {
        std::string caption;
        std::shared_ptr<ui::TextField> field;
        RowKind kind = RowKind::Plain;
    };
    // The form's own texts.
    struct FormTexts {
        std::string title, commit;
        std::string cancel, album, camera, cameraRefused; // the photo sheet
        std::string dateTitle;
        std::string success; // when the host's "Y" has no description
        int resultTag = 0;
        int pictureTag = 0;
        bool fullScreenToggle = false; // touches on the screen flip isFullScreen and move the picture
        std::string note;              // a line under the rows, when the form has one
    };

    virtual FormTexts texts() const = 0;
    // The rows, built once when the view loads (fields keep what is typed).
    virtual std::vector<Row> buildRows() = 0;
    // Before a row is shown again: the form may put the record's value back into its field.
    virtual void rowWillShow(int) {}
    // The cell of a row, holding its caption, its field and, on a row that opens something, the
    // arrow; a form with a row cell of its own makes it here. The separators go over it.
    virtual std::shared_ptr<ui::TableViewCell> rowCell(int index, const Row& row, double height);
    // The field of the first row of that kind.
    std::shared_ptr<ui::TextField> fieldOf(RowKind kind) const;
    // The key pair, through the form's own data centre.
    virtual void fetchKeyPair(CertificateSubmitEngine::Success success, CertificateSubmitEngine::TextError error) = 0;
    // Runs the submission with the key pair stored.
    virtual void submitWithKeyPair(const std::string& encodeKey, const std::string& decodeKey) = 0;
    // Hooks: the picked date ("yyyy-MM-dd"), the picture kept, the chosen document-type name.
    virtual void dateChosen(const std::string&) {}
    virtual void pictureChosen(const foundation::Image&, const std::string&) {}
    virtual void cardTypeChosen(const std::string&) {}
    // The date sheet's range.
    virtual foundation::WallTime earliestDate() const = 0;

    // A text field of a row; not editable ones pass the touch to their row.
    std::shared_ptr<ui::TextField> makeField(const std::string& placeholder, int keyboardCode, bool editable);
    // The record's value when it has two characters or more, else the chooser's.
    static std::string restored(const std::string& recordValue, const std::string& fallback);
    // The first failed check's alert; true when all passed. Checks are {empty?, text} in order.
    bool passes(const std::vector<std::pair<bool, std::string>>& checks);
    // The identity-card length check of the flight forms (alerted); true when it passes.
    bool identityCardPasses(const std::string& typeName, const std::string& number);
    // Looks the name up in the offered list; the last match's id wins, no match keeps the id.
    void lookUpCardType(const std::string& name);
    void prepareCardTypes();
    // The saved passenger's part of the record: ids, document, birth date and, from the
    // international tab, the English names.
    void fillSavedPassenger(CertificateArgument& argument) const;
    void startSubmission();
    // The submission's endings.
    void submitted(const nlohmann::json& reply);
    void failed(const std::string& text);
    bool hasPicture() const { return pictureJpeg_.has_value(); }
    const std::string& pictureJpeg() const { return *pictureJpeg_; }
    static bool empty(const std::string& text);
    static bool empty(const std::shared_ptr<ui::TextField>& field);
    static std::string fieldText(const std::shared_ptr<ui::TextField>& field);

    std::string encodeKey_, decodeKey_;
    std::string txtCardTypeId_;

private:
    class ScreenTouches;

    void openDateSheet();
    void openPhotoSheet();
    void openPicker(device::ImagePickerSourceType source);
    void buildCommitButton(double y);
    void toggleFullScreen(ui::Point at);

    std::vector<Row> rows_;
    std::shared_ptr<ui::TableView> myTableView_;
    std::shared_ptr<ui::Button> btnCommit_;
    std::shared_ptr<ui::DatePicker> datePicker_;
    std::shared_ptr<ZQActionSheet> dateSheet_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::optional<std::string> pictureJpeg_;
    bool isCameraValid_ = true;
    bool isFullScreen_ = false;
    std::shared_ptr<ScreenTouches> screenTouches_;
};
