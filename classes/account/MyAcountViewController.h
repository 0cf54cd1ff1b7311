#pragma once
// The signed-in traveller's account: avatar choice, saved passengers, personal information,
// password change and logout, rows following who is signed in (a loyalty member changes only the
// password; an outside-account login neither). The preset avatars are fetched once per visit
// into a picker that stays hidden until the avatar row is tapped. Back returns to the home
// screen; logout, once confirmed, forgets the automatic login and its password too.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/account/avatar/HeadPortraitView.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

class MyAcountViewController : public MyNavigationViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public ui::AlertViewDelegate {
public:
    static constexpr int kLogoutAlertTag = 9999;

    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "MyAcountViewController"; }

    void viewDidLoad() override;
    void backPrePage(ui::View* sender) override;

    void headImgButtonClick();
    // The avatar list (nothing when it could not be had) for the picker, which stays closed.
    void hideDial(const std::optional<std::vector<std::shared_ptr<UserImg>>>& list);
    void resignLoginBtnClick();
    void clickPlumeraBtn();
    void toGetCareTypeForGuoNeiList();
    void toGetCareTypeForGuoWaiList();
    void toGetCareType();
    void toGetCareTypeForGuoWai();
    static std::shared_ptr<ui::View> createCellSeparator();

    int numberOfSections(ui::TableView& t) override;
    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForHeader(ui::TableView& t, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& t, int section) override;
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

    const nlohmann::json& cardTypeGuoNei() const { return cardTypeGuoNei_; }
    const nlohmann::json& cardTypeGuoWai() const { return cardTypeGuoWai_; }
    std::shared_ptr<HeadPortraitView> headPortraitView() const { return headPortraitView_; }
    std::shared_ptr<ui::TableView> myTableView() const { return myTableView_; }
    std::shared_ptr<ui::Button> resingnBtn() const { return resingnBtn_; }
    std::shared_ptr<ui::View> plumeraView() const { return plumeraView_; }

private:
    // What the rows of section 1 are for the traveller signed in now.
    enum class Row { Passengers, Password, Information, Blank };
    Row rowAt(int row) const;

    nlohmann::json cardTypeGuoNei_ = nlohmann::json::array();
    nlohmann::json cardTypeGuoWai_ = nlohmann::json::array();
    std::shared_ptr<HeadPortraitView> headPortraitView_;
    std::shared_ptr<ui::TableView> myTableView_;
    std::shared_ptr<ui::Button> resingnBtn_;
    std::shared_ptr<ui::View> plumeraView_;
    std::shared_ptr<ui::Label> useAbleIntegral_;
    std::shared_ptr<ui::ImageView> myImageView_;
};
