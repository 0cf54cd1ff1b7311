#pragma once
// Chooses the interface language. The choice is applied only by the confirm button: a new
// language is stored (which announces "changeLanguage"), the banners are fetched in it, and the
// home screen and the user centre are rebuilt before the stack returns to the home screen.
// While the banners load the screen cannot be left.
#include <memory>
#include <string>
#include <vector>

#include "classes/common/Language.h"
#include "classes/screens/MyNavigationViewController.h"
#include "classes/ads/banner/Activity.h"
#include "platform/ui/TableView.h"

class SettingLanguageViewController : public MyNavigationViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
public:
    explicit SettingLanguageViewController(std::string nibName = "SettingLanguageViewController");
    std::string className() const override { return "SettingLanguageViewController"; }

    void viewDidLoad() override;
    void OKBtnClicked(ui::View* sender);

    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView& t, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

    std::shared_ptr<ui::TableView> myTable() const { return myTable_; }
    std::shared_ptr<ui::Button> OKButton() const { return OKButton_; }
    int nowLanguage() const { return nowLanguage_; }
    int newLanguage() const { return newLanguage_; }

private:
    void finishLanguageChange(std::vector<std::shared_ptr<Activity>> activityImages);

    std::shared_ptr<ui::TableView> myTable_;
    std::shared_ptr<ui::Button> OKButton_;
    std::vector<Language> languageArr_;
    int nowLanguage_ = 0;
    int newLanguage_ = 0;
    std::vector<std::shared_ptr<Activity>> activityImages_;
};
