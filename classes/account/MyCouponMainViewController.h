#pragma once
// The traveller's coupons in two tabs, "未使用" (usable and expired) and "已使用", one card per
// coupon. Every appearance and every tab change asks the host again on a background thread,
// because the coupon query blocks. Queries never overlap (they share one result record), and
// only the latest one asked is shown: a tab changed while a query runs drops that query's
// result. The screen only displays; a coupon has no action.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "classes/account/coupon/CouponData.h"
#include "classes/common/controls/SegmentCustom.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

class MyCouponMainViewController : public MyNavigationViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public SegmentCustomDelegate {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "MyCouponMainViewController"; }
    // Pushes the titled coupon list on the caller's stack through the login gate.
    static void openThroughLoginGate(const std::shared_ptr<ui::ViewController>& caller);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void selectWithButtonIndex(int index) override;
    void CouponTypeValueChanged();
    void getOrderInfo();
    void drawMySegment();

    // Row height for a coupon: 95 points, and 15 more per started 18 characters of its range.
    static double rowHeight(const CouponData& coupon);
    // Height of the range text: 26 below 19 characters, else 19 per line and 7.
    static double rangeHeight(const CouponData& coupon);

    const std::vector<CouponData>& orderArray() const { return orderArray_; }
    const std::string& viewNo() const { return viewNo_; }
    std::shared_ptr<ui::Label> noDatelable() const { return noDatelable_; }
    std::shared_ptr<ui::TableView> uiTableView() const { return uiTableView_; }

    int numberOfSections(ui::TableView& t) override;
    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView& t, ui::IndexPath ip) override;

private:
    void finishQuery(long long generation, std::vector<CouponData> list, std::optional<std::string> failure);
    void showEmptyLabel();

    std::vector<CouponData> orderArray_;
    std::string viewNo_ = "0";
    CouponData arg_;
    std::shared_ptr<ui::TableView> uiTableView_;
    std::shared_ptr<ui::View> segbackview_;
    std::shared_ptr<SegmentCustom> segment_;
    std::shared_ptr<ui::Label> noDatelable_;
    long long generation_ = 0;
};
