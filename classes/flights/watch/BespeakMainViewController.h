#pragma once
// "我的预约机票": the signed-in traveller's fare watches as cards, five to a page, the newest
// first; pull down to reload from the first page, pull up for the next. The add button (at
// most ten watches) and a card open the editor; a card whose watch has a ticket on sale buys
// instead: on a background thread the blocking searches find the first day of the window whose
// lowest fare is within the cap and the flight results open on it (only while this list is on
// top). Every appearance after the first reloads, so the editor's changes show at once. The
// paging position is this screen's own, and the total is set by every first page.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/TableView.h"

class Bespeak;
namespace ui {
class Label;
class RefreshView;
} // namespace ui

class BespeakMainViewController : public MyNavigationViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
public:
    static constexpr int kPageSize = 5;
    static constexpr int kMaxWatches = 10;
    static constexpr double kRowHeight = 100;

    explicit BespeakMainViewController(std::string nibName = "BespeakMainViewController");
    ~BespeakMainViewController() override;
    std::string className() const override { return "BespeakMainViewController"; }

    // The route preset for a new watch (from the flight results).
    const std::string& goCity() const { return goCity_; }
    void setGoCity(std::string c) { goCity_ = std::move(c); }
    const std::string& toCity() const { return toCity_; }
    void setToCity(std::string c) { toCity_ = std::move(c); }
    const std::optional<std::string>& goCityCode() const { return goCityCode_; }
    void setGoCityCode(std::optional<std::string> c) { goCityCode_ = std::move(c); }
    const std::optional<std::string>& toCityCode() const { return toCityCode_; }
    void setToCityCode(std::optional<std::string> c) { toCityCode_ = std::move(c); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Actions.
    void addNewClick();
    void updateBespeakWithOldBespeak(int index);
    void toBuyClickWithBespeak(int index);

    // Loading.
    void getOrderInfo();
    void backgroundRoldMore();
    void roldMore();
    void doneWithView(ui::RefreshView& view);

    // The day the buy searches: the first of the lowest fares (days "-", "-1.0" or without a
    // price passed over) within the watch's cap, else the window's first day.
    static std::string firstDayWithinCap(const nlohmann::json& fares, const Bespeak& watch);

    // The list.
    int numberOfSections(ui::TableView& t) override;
    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView&, ui::IndexPath) override { return kRowHeight; }

    const std::vector<std::shared_ptr<Bespeak>>& orderArray() const { return orderArray_; }
    int pageNo() const { return pageNo_; }
    int total() const { return total_; }
    bool hasMore() const { return hasMore_; }
    std::shared_ptr<ui::TableView> uiTableView() const { return uiTableView_; }
    std::shared_ptr<ui::Button> btn() const { return btn_; }
    std::shared_ptr<ui::Label> noDatalable() const { return noDatalable_; }
    std::shared_ptr<ui::RefreshView> myheaders() const { return myheaders_; }
    std::shared_ptr<ui::RefreshView> myfooters() const { return myfooters_; }

private:
    void loadData(int page);
    void startQueryFlights(std::shared_ptr<Bespeak> watch);
    std::shared_ptr<ui::View> cardFor(int section);

    std::string goCity_, toCity_;
    std::optional<std::string> goCityCode_, toCityCode_;
    std::vector<std::shared_ptr<Bespeak>> orderArray_;
    int pageNo_ = 1;
    int total_ = -1;
    bool hasMore_ = false;
    bool isFistLoad_ = false;
    // A load-more under way: a second pull meanwhile is ignored.
    bool loadingMore_ = false;
    std::shared_ptr<ui::TableView> uiTableView_;
    std::shared_ptr<ui::Button> btn_;
    std::shared_ptr<ui::Label> noDatalable_;
    std::shared_ptr<ui::RefreshView> myheaders_, myfooters_;
};
