#pragma once
// The earlier form of the loyalty application, kept beside the current one: phone, SMS code
// (asked through the forgotten-password code request), document type and number. It has no
// submission. The countdown's counter is shared by every instance of the screen; the timer
// stops with the screen.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/common/controls/FunctionListDelegate.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/TableView.h"

class PuluoApplicationViewController : public MyNavigationViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public FunctionListDelegate {
public:
    explicit PuluoApplicationViewController(std::string nibName = {});
    ~PuluoApplicationViewController() override;
    std::string className() const override { return "PuluoApplicationViewController"; }

    void viewDidLoad() override;
    void backPrePage(ui::View* sender) override;
    void internationalization();

    // One section of four rows: phone, code, document type, document number.
    int numberOfSections(ui::TableView& t) override;
    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;
    void textFromeIndex(const std::string& text, int tableIndex) override;

    static std::shared_ptr<ui::View> createCellSeparator(ui::Rect frame);
    // A row's field: system font 16 in the form's grey, this screen its delegate.
    std::shared_ptr<ui::TextField> createTextField(ui::Rect frame);
    void createVerifySMSBtn();
    void getLostPWD();
    void sendFindPwd();
    void tmt();
    void sleepCloseAlert();
    void hideKeyboard();
    void toGetCareTypeForGuoNeiList();
    void toGetCareTypeForGuoWaiList();
    void toGetCareType();
    void toGetCareTypeForGuoWai();

    // The countdown shared by every instance (60 at each start).
    static int& countdown();

    std::shared_ptr<ui::Button> btnApplication() const { return btnApplication_; }
    std::shared_ptr<ui::Button> btnSendVerificationSMS() const { return btnSendVerificationSMS_; }
    std::shared_ptr<ui::TextField> txtPhone() const { return txtPhone_.lock(); }
    std::shared_ptr<ui::TextField> txtCardType() const { return txtCardType_.lock(); }
    bool isInteratiional() const { return isInteratiional_; }

private:
    std::shared_ptr<ui::TableView> myTableview_;
    std::shared_ptr<ui::Button> btnApplication_;
    std::shared_ptr<ui::Button> btnSendVerificationSMS_;
    std::weak_ptr<ui::TextField> txtPhone_;
    std::weak_ptr<ui::TextField> txtVerificationCode_;
    std::weak_ptr<ui::TextField> txtCardType_;
    std::weak_ptr<ui::TextField> txtCardNo_;
    std::shared_ptr<foundation::Timer> timer_;
    bool isInteratiional_ = false;
    nlohmann::json guoNei_ = nlohmann::json::array();
    nlohmann::json guoWai_ = nlohmann::json::array();
    std::vector<std::string> guoNeiNames_;
    std::vector<std::string> guoWaiNames_;
};
