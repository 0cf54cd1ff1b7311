#pragma once
// The news channel: the airline's current announcements, one per page, in a horizontally paged
// view with a dotted page control. It asks once, when loaded; leaving cancels the request.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "classes/screens/MyNavigationViewController.h"
#include "classes/shell/news/LatestNew.h"
#include "platform/ui/ScrollView.h"

class DottyPageControl;
class LatestNewsViewController;

class MainPageViewController : public MyNavigationViewController, public ui::ScrollViewDelegate {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "MainPageViewController"; }

    void viewDidLoad() override;
    void getNews();
    void addCancalHttp();
    void didScroll(ui::ScrollView& scrollView) override;
    void changePage(ui::View* sender);

    std::shared_ptr<ui::ScrollView> scroll() const { return scroll_; }
    std::shared_ptr<DottyPageControl> page() const { return page_; }
    const std::vector<LatestNew>& muArr() const { return muArr_; }
    // A page per announcement, made only while it or a neighbour is the page shown (null
    // otherwise), so a long list costs three pages, not one each.
    const std::vector<std::shared_ptr<LatestNewsViewController>>& pages() const { return pages_; }

private:
    void showNews(const std::vector<LatestNew>& list);
    void showPagesAround(int current);
    void makePage(std::size_t i);

    std::shared_ptr<ui::ScrollView> scroll_;
    std::shared_ptr<DottyPageControl> page_;
    std::vector<LatestNew> muArr_;
    std::vector<std::shared_ptr<LatestNewsViewController>> pages_;
    std::vector<std::size_t> made_; // the pages made now: at most three
};
