/*
 * Requests the announcements when the screen loads and lays them out as side-by-side pages in a
 * paging scroll view, with a dot control below. Scrolling reaches didScroll and a change of the
 * dots reaches changePage; each brings the other control into step and calls showPagesAround,
 * which makes the pages near the current one and drops the rest. pages_ has one slot per
 * announcement and made_ lists the filled slots, so the two must change together.
 */
#include "classes/shell/news/MainPageViewController.h"

#include <algorithm>

#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/controls/DottyPageControl.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/shell/news/LatestNewsDataCenter.h"
#include "classes/shell/news/LatestNewsViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/TextView.h"

namespace {
// The page arithmetic keeps the phone's 320-point page width whatever the screen's width.
constexpr double kNewsPageWidth = 320;
} // namespace

void MainPageViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    setTitle(localized("main_page_view_controller_01002", "最新公告"));
    getNews();
    view()->setBackgroundColor(ui::Color::rgb(238, 238, 238));
    addCancalHttp();
}

void MainPageViewController::addCancalHttp() { addCancalHttpArrWithURLString(LatestNewsEngine::kPath, std::nullopt); }

// Shows the progress dial until one of the handlers hides it; both have to, or the dial would stay
// after that outcome. The weak pointer keeps a pending request from holding the screen alive.
void MainPageViewController::getNews() {
    ProgressIndicator::showDial(view());
    std::weak_ptr<MainPageViewController> weak = selfAs<MainPageViewController>();
    LatestNewsDataCenter::getLatestNewsData_DataCenter(
        ifAlive(weak, [](MainPageViewController& self, const std::vector<LatestNew>& list) {
            ProgressIndicator::hideDial(self.view());
            self.showNews(list);
        }),
        ifAlive(weak, [](MainPageViewController& self, const std::string& text) {
            ProgressIndicator::hideDial(self.view());
            Notify::showAlertDialog({}, text);
        }));
}

void MainPageViewController::showNews(const std::vector<LatestNew>& list) {
    // A copy is kept because makePage reads it later, as the user scrolls.
    muArr_ = list;
    if (muArr_.empty()) {
        Notify::showAlertDialog({}, localized("main_page_view_controller_01001", "暂无最新公告"));
        return;
    }
    const double w = ui::Screen::bounds().width();
    // 30 points are left for the dot control, which starts at y = p: a 568-point screen gives p =
    // 474 and dots from 474 to 504.
    const double p = ui::Screen::bounds().height() - 30 - 64;
    const auto count = static_cast<double>(muArr_.size());
    scroll_ = std::make_shared<ui::ScrollView>(ui::Rect(0, 0, w, p));
    scroll_->setContentSize({w * count, p});
    scroll_->setPagingEnabled(true);
    scroll_->setShowsHorizontalScrollIndicator(false);
    scroll_->setShowsVerticalScrollIndicator(false);
    scroll_->setAccessibilityIdentifier("newsPages");
    scroll_->setDelegate(selfAs<MainPageViewController>());
    view()->addSubview(scroll_);
    // Slots start empty and made_ with them. scroll_ must exist by now, since makePage adds the
    // page's view to it.
    pages_.assign(muArr_.size(), nullptr);
    made_.clear();
    showPagesAround(0);
    page_ = std::make_shared<DottyPageControl>(ui::Rect(110, p, 100, 30));
    page_->setNumberOfPages(static_cast<int>(muArr_.size()));
    page_->setCurrentPage(0);
    page_->setAccessibilityIdentifier("newsDots");
    page_->addAction(ui::ValueChanged, ifAlive(selfAs<MainPageViewController>(),
                                               [](MainPageViewController& self, ui::Control& c) { self.changePage(&c); }));
    view()->addSubview(page_);
}

void MainPageViewController::didScroll(ui::ScrollView& scrollView) {
    // Scrolling can be reported before page_ is made, as the delegate is set earlier in showNews.
    if (!page_ || &scrollView != scroll_.get()) return;
    page_->setCurrentPage(static_cast<int>(scrollView.contentOffset().x / kNewsPageWidth));
    showPagesAround(page_->currentPage());
}

void MainPageViewController::changePage(ui::View* /*sender*/) {
    if (!scroll_ || !page_) return;
    scroll_->setContentOffset({page_->currentPage() * kNewsPageWidth, 0}, false);
    showPagesAround(page_->currentPage());
}

// With five pages, current 0 keeps pages 0 and 1, and current 2 keeps 1 to 3. Clamping keeps both
// ends valid for a current page outside the list.
void MainPageViewController::showPagesAround(int current) {
    if (pages_.empty()) return;
    const auto last = static_cast<long>(pages_.size()) - 1;
    const long from = std::clamp<long>(current - 1, 0, last);
    const long to = std::clamp<long>(current + 1, 0, last);
    // The predicate also frees the page; that works because std::erase_if tests each element
    // exactly once, so a slot just reset is not read again.
    std::erase_if(made_, [&](std::size_t i) {
        if (static_cast<long>(i) >= from && static_cast<long>(i) <= to) return false;
        pages_[i]->view()->removeFromSuperview();
        pages_[i].reset();
        return true;
    });
    for (long i = from; i <= to; ++i)
        if (!pages_[static_cast<std::size_t>(i)]) makePage(static_cast<std::size_t>(i));
}

void MainPageViewController::makePage(std::size_t i) {
    const double w = ui::Screen::bounds().width();
    const double p = ui::Screen::bounds().height() - 30 - 64;
    const LatestNew& item = muArr_[i];
    auto page = std::make_shared<LatestNewsViewController>();
    // Asking for view() first loads the page, which creates the labels filled below.
    page->view()->setFrame({w * static_cast<double>(i), 0, w, p});
    page->newsTitle()->setText(item.title);
    // The date part: the first ten characters; a shorter time shows as it is.
    std::string date;
    const auto characters = ui::TextMetrics::characters(item.time);
    for (std::size_t c = 0; c < characters.size() && c < 10; ++c) date += characters[c];
    page->releaseTime()->setText(localized("main_page_view_controller_01003", "发布时间：") + date);
    page->news()->setText(item.news);
    scroll_->addSubview(page->view());
    pages_[i] = page;
    made_.push_back(i);
}
