/*
 * Runs the language picker and the longer change that follows a confirmed choice. As in the
 * currency picker, a tap moves only newLanguage_, and confirming compares it with nowLanguage_. A
 * real change then waits for a banner request, and both of its outcomes meet in
 * finishLanguageChange, which ends the wait, rebuilds the screens and leaves.
 */
#include "classes/shell/settings/SettingLanguageViewController.h"

#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/ads/banner/QueryActivityImgsDataCenter.h"
#include "classes/shell/home/HomeViewController.h"
#include "classes/shell/home/UserCenterViewController.h"
#include "classes/shell/settings/SettingChoiceList.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

SettingLanguageViewController::SettingLanguageViewController(std::string nibName)
    : MyNavigationViewController(std::move(nibName)) {}

void SettingLanguageViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    // The list and both indexes are set before the table gets its data source, so the first rows
    // drawn already carry the right tick.
    languageArr_ = InternationalUtil::supportLanguages();
    nowLanguage_ = 0;
    const std::string stored = InternationalUtil::userLanguage();
    for (std::size_t i = 0; i < languageArr_.size(); ++i)
        if (languageArr_[i].forSISName == stored) nowLanguage_ = static_cast<int>(i);
    newLanguage_ = nowLanguage_;
    myTable_ = settingchoice::makeTable(*view());
    myTable_->setDataSource(selfAs<SettingLanguageViewController>());
    myTable_->setDelegate(selfAs<SettingLanguageViewController>());
    OKButton_ = settingchoice::makeOKButton(*view(), localized("trip_Setting_controller_01001", "确  定"));
    OKButton_->addAction(ui::TouchUpInside, ifAlive(selfAs<SettingLanguageViewController>(),
                                                    [](SettingLanguageViewController& self) { self.OKBtnClicked(nullptr); }));
}

int SettingLanguageViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(languageArr_.size()); }

double SettingLanguageViewController::heightForRow(ui::TableView&, ui::IndexPath) { return 44; }

std::shared_ptr<ui::TableViewCell> SettingLanguageViewController::cellForRow(ui::TableView&, ui::IndexPath ip) {
    return settingchoice::makeRow(languageArr_.at(static_cast<std::size_t>(ip.row)).LanguageName, ip.row == newLanguage_,
                                  ip.row == static_cast<int>(languageArr_.size()) - 1);
}

void SettingLanguageViewController::didSelectRow(ui::TableView& t, ui::IndexPath ip) {
    // Nothing is stored yet, so leaving without confirming keeps the language in force.
    newLanguage_ = ip.row;
    t.reloadData();
}

void SettingLanguageViewController::OKBtnClicked(ui::View* /*sender*/) {
    auto nav = navigationController();
    if (!nav) return;
    // An unchanged choice goes back one screen, with no storing, no request and no rebuild.
    if (newLanguage_ == nowLanguage_) {
        nav->pop(true);
        return;
    }
    // A failed save does not stop the change: the alert says the old setting returns at the next
    // start, and the fetch and rebuild below still run.
    if (!InternationalUtil::setUserlanguage(languageArr_.at(static_cast<std::size_t>(newLanguage_)).forSISName))
        settingchoice::tellNotKept();
    ProgressIndicator::showDial(view());
    // The left button and the back button are both removed, so the bar offers no way out while the
    // request runs. They are not put back, because finishing normally pops this screen.
    navigationItem().setLeftBarButtonItem(nullptr);
    navigationItem().setHidesBackButton(true);
    // The callbacks are built from a weak pointer, so a pending request does not by itself keep
    // this screen alive.
    std::weak_ptr<SettingLanguageViewController> weak = selfAs<SettingLanguageViewController>();
    QueryActivityImgsDataCenter::requestActivityImgsData_DataCenter(
        ifAlive(weak, [](SettingLanguageViewController& self, const QueryActivityImgsDataCenter::ActivityList& list) {
            self.finishLanguageChange(list);
        }),
        ifAlive(weak, [](SettingLanguageViewController& self, const std::string&) { self.finishLanguageChange({}); }));
}

void SettingLanguageViewController::finishLanguageChange(std::vector<std::shared_ptr<Activity>> activityImages) {
    activityImages_ = std::move(activityImages);
    // The dial is hidden before the early return below, so it does not stay up when there is no
    // stack to go back to.
    ProgressIndicator::hideDial(view());
    auto nav = navigationController();
    if (!nav || nav->viewControllers().empty()) return;
    if (auto home = std::dynamic_pointer_cast<HomeViewController>(nav->viewControllers().front())) {
        // The images are handed over before reInit, so they are in place when the home screen is
        // rebuilt.
        home->setActivityImages(activityImages_);
        home->reInit();
        if (auto centre = home->userCenterViewController()) centre->reInit();
    }
    // Goes back to the root rather than one screen, so the screens in between, opened under the
    // old language, are dropped.
    nav->popToRoot(true);
}
