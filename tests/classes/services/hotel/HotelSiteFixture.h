#pragma once
// The hotel screens on the pages the fake host serves, read as the program reads them, with the
// steps a traveller takes through them: the site's search and booking page, the web screen's
// page shown, and an order detail's actions.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/HostPageModel.h"
#include "classes/services/hotel/HotelOrderDetailViewController.h"
#include "platform/ui/Button.h"
#include "tests/classes/services/hotel/HotelScreensFixture.h"

namespace hoteltest {

class HotelSiteFixture : public HotelScreensFixture {
protected:
    void SetUp() override {
        HotelScreensFixture::SetUp();
        ui::PageModel::setShared(std::make_shared<HostPageModel>());
        hotel->setNames([](const std::string& loginId) { return loginId == "13800138000" ? "张晓岚" : ""; });
    }
    // The web screen shows the page of that title, loaded.
    void showsPage(const std::shared_ptr<HotelWebViewController>& web, const std::string& title) {
        ASSERT_TRUE(d().waitUntil([&] {
            auto w = web->myWebView();
            return top() == web && w->page() && !w->isLoading() && w->pageTitle() == title;
        })) << title << "\n" << d().dump();
        idle();
    }
    // The home screen's hotel entry: the site's start page and its search.
    std::shared_ptr<HotelWebViewController> openSearch() {
        auto web = std::make_shared<HotelWebViewController>();
        web->setUrlString(hotelUrl("tour3g/index.html"));
        app->nav->push(web, false);
        showsPage(web, "酒店预订");
        tapLink("查找酒店");
        showsPage(web, "酒店列表");
        return web;
    }
    // The search, a hotel, its first room's booking page.
    std::shared_ptr<HotelWebViewController> openBookingPage() {
        auto web = openSearch();
        tapLink("蓝屿大酒店");
        showsPage(web, "蓝屿大酒店");
        tapLink("预订");
        showsPage(web, "填写订单");
        return web;
    }
    void tapLink(const std::string& text) { ASSERT_TRUE(d().tapLink(text)) << d().lastError() << "\n" << d().dump(); }
    std::string pageText(const std::shared_ptr<HotelWebViewController>& web) { return web->myWebView()->visibleText(); }
    // The detail's action buttons, scrolled into view as a person would.
    std::vector<std::string> actions(const std::shared_ptr<HotelOrderDetailViewController>& detail) {
        auto t = detail->myTableView();
        if (t->maxContentOffset().y > t->contentOffset().y) {
            EXPECT_TRUE(d().scroll(t, t->maxContentOffset().y - t->contentOffset().y)) << d().lastError();
        }
        d().settle();
        std::vector<std::pair<double, std::string>> found; // top to bottom
        for (auto& v : d().findAllByClass("Button"))
            if (auto b = std::dynamic_pointer_cast<ui::Button>(v); b && (b->currentTitle() == "支  付" || b->currentTitle() == "取  消"))
                found.emplace_back(b->frame().y(), b->currentTitle());
        std::sort(found.begin(), found.end());
        std::vector<std::string> out;
        for (auto& [y, title] : found) out.push_back(title);
        return out;
    }
    // The detail's 支  付 (its actions in view), through the site's pay pages to the paid page.
    void payOnSite(const std::shared_ptr<HotelOrderDetailViewController>& detail) {
        ASSERT_TRUE(d().tap("支  付")) << d().dump();
        auto pay = detail->webview();
        ASSERT_TRUE(pay);
        showsPage(pay, "支付银行选择");
        tapLink("银行卡支付");
        showsPage(pay, "银行卡支付");
        tapLink("确认支付");
        showsPage(pay, "支付成功");
    }
    // The hotel orders opened afresh from the start, loaded.
    std::shared_ptr<HotelOrderListViewController> openOrderList() {
        app->nav->popToRoot(false);
        d().settle();
        auto list = std::make_shared<HotelOrderListViewController>();
        app->nav->push(list, false);
        EXPECT_TRUE(d().waitUntil([&] { return !list->orderArray().empty() && !list->myheaders()->isRefreshing(); })) << d().dump();
        idle();
        return list;
    }
    // The newest order's detail from the hotel orders, of that status.
    std::shared_ptr<HotelOrderDetailViewController> openNewestOrder(const std::string& status) {
        auto list = openOrderList();
        EXPECT_TRUE(d().selectRow(list->uiTableView(), 0, 0)) << d().lastError();
        d().settle();
        return shownDetail(status);
    }
    std::shared_ptr<HotelOrderDetailViewController> shownDetail(const std::string& status) {
        auto detail = std::dynamic_pointer_cast<HotelOrderDetailViewController>(top());
        EXPECT_TRUE(detail) << d().dump();
        if (!detail) return nullptr;
        EXPECT_TRUE(d().waitUntil([&] { return detail->hotelOrder().reservationStatus == status; })) << d().dump();
        idle();
        return detail;
    }
};

} // namespace hoteltest
