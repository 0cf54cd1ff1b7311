#pragma once
// The user centre: the drawer under the home screen. Its header says who is signed in (or
// offers login and registration), shows the avatar and a one-line loyalty status; its rows lead
// to orders, coupons, reservations, the scanner, settings, health tips and the account. The
// drawer opens nothing itself: every row and header button hands an action number to the home
// screen, which opens the screen and closes the drawer. Rows follow the interface language and
// the display currency, rebuilt by reInit() after either changes.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class HomeViewController;
class RootViewController;

class UserCenterViewController : public ui::ViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
public:
    // One menu row: "name" (the localised title), "image" (icon resource), "no" (action number).
    using Row = std::map<std::string, std::string>;

    UserCenterViewController();
    ~UserCenterViewController() override;
    std::string className() const override { return "UserCenterViewController"; }

    void viewDidLoad() override;
    // Refreshes the header from the signed-in traveller; called each time the drawer opens.
    void viewAppear();
    // Rebuilds the rows for the current language and currency, then refreshes the header.
    void reInit();
    // The image on a canvas two points larger, inset by one: a transparent margin around it.
    static foundation::Image subImage(const foundation::Image& image);

    // Header actions: each hands its number to the home screen.
    void headBtnClick();
    void registerBtnClick();
    void clickAskForPlumera();
    void phoneBtnClick();

    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView& t, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

    std::shared_ptr<RootViewController> rootViewController() const { return rootViewController_.lock(); }
    void setRootViewController(const std::shared_ptr<RootViewController>& r) { rootViewController_ = r; }
    std::shared_ptr<HomeViewController> homeViewController() const { return homeViewController_.lock(); }
    void setHomeViewController(const std::shared_ptr<HomeViewController>& h) { homeViewController_ = h; }

    const std::vector<Row>& tableDataArray() const { return tableDataArray_; }
    std::shared_ptr<ui::TableView> myTableView() const { return myTableView_; }
    std::shared_ptr<ui::Button> imageBtn() const { return imageBtn_; }
    std::shared_ptr<ui::ImageView> headBgImage() const { return headBgImage_; }
    std::shared_ptr<ui::Button> userIDBtn() const { return userIDBtn_; }
    std::shared_ptr<ui::Button> loginBtn() const { return loginBtn_; }
    std::shared_ptr<ui::Label> explanationLab1() const { return explanationLab1_; }
    std::shared_ptr<ui::Button> explanationBtn() const { return explanationBtn_; }
    std::shared_ptr<ui::View> plumeraView() const { return plumeraView_; }
    std::shared_ptr<ui::Label> plumeraLab() const { return plumeraLab_; }
    std::shared_ptr<ui::ImageView> plumeraImage() const { return plumeraImage_; }
    std::shared_ptr<ui::Button> plumeraBtn() const { return plumeraBtn_; }
    std::shared_ptr<ui::Button> phoneBtn() const { return phoneBtn_; }
    std::shared_ptr<ui::ImageView> callImage() const { return callImage_; }

private:
    void refreshPlumera();
    void showAvatar(const foundation::Image& image, bool customerAvatar);
    void send(int no);

    std::weak_ptr<RootViewController> rootViewController_;
    std::weak_ptr<HomeViewController> homeViewController_;
    std::vector<Row> tableDataArray_;
    std::shared_ptr<ui::TableView> myTableView_;
    std::shared_ptr<ui::Button> imageBtn_;
    std::shared_ptr<ui::ImageView> headBgImage_;
    std::shared_ptr<ui::Button> userIDBtn_;
    std::shared_ptr<ui::Button> loginBtn_;
    std::shared_ptr<ui::Label> explanationLab1_;
    std::shared_ptr<ui::Button> explanationBtn_;
    std::shared_ptr<ui::View> plumeraView_;
    std::shared_ptr<ui::Label> plumeraLab_;
    std::shared_ptr<ui::ImageView> plumeraImage_;
    std::shared_ptr<ui::Button> plumeraBtn_;
    std::shared_ptr<ui::Button> phoneBtn_;
    std::shared_ptr<ui::ImageView> callImage_;
};
