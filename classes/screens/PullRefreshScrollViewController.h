#pragma once
// A base screen that gives a subclass's scroll view a pull-down-to-refresh header and a
// pull-up-to-load-more footer, each with a text, an arrow and a spinner. The subclass provides
// the scroll view (setUiScrollView) before the view loads and sets the handlers; a load always
// ends two seconds after it starts. The controller becomes the scroll view's delegate when the
// scroll view has none.
#include <functional>
#include <memory>
#include <string>

#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

class PullRefreshScrollViewController : public MyNavigationViewController, public ui::TableViewDelegate {
public:
    static constexpr double kPullHeight = 52;
    static constexpr double kLoadingSeconds = 2.0;
    static constexpr int kHeaderMode = -1;
    static constexpr int kFooterMode = 1;

    explicit PullRefreshScrollViewController(std::string nibName = {});
    std::string className() const override { return "PullRefreshScrollViewController"; }

    void viewDidLoad() override;

    void setupStrings();
    void addPullToRefreshHeader();
    void addPullToRefreshFooter();
    std::shared_ptr<ui::View> createPull(ui::Rect rect);
    void reValue(const std::shared_ptr<ui::View>& pullView);

    void willBeginDragging(ui::ScrollView& s) override;
    void didScroll(ui::ScrollView& s) override;
    void didEndDragging(ui::ScrollView& s, bool decelerate) override;
    void didZoom(ui::ScrollView&) override {}

    void startLoading();
    void stopLoading();
    void stopLoadingComplete();
    virtual void refresh();
    virtual void moreData();

    std::shared_ptr<ui::ScrollView> uiScrollView() const { return uiScrollView_; }
    void setUiScrollView(std::shared_ptr<ui::ScrollView> s) { uiScrollView_ = std::move(s); }
    std::shared_ptr<ui::View> refreshHeaderView() const { return refreshHeaderView_; }
    std::shared_ptr<ui::View> refreshFooterView() const { return refreshFooterView_; }
    std::shared_ptr<ui::Label> refreshLabel() const { return refreshLabel_; }
    std::shared_ptr<ui::ImageView> refreshArrow() const { return refreshArrow_; }
    std::shared_ptr<ui::ActivityIndicatorView> refreshSpinner() const { return refreshSpinner_; }
    int refreshType() const { return refreshType_; }
    bool isDragging() const { return isDragging_; }
    bool isLoading() const { return isLoading_; }
    bool hasMore() const { return hasMore_; }
    void setHasMore(bool more) { hasMore_ = more; }
    const std::string& textPull() const { return textPull_; }
    const std::string& textRelease() const { return textRelease_; }
    const std::string& textLoading() const { return textLoading_; }
    const std::string& textNoMore() const { return textNoMore_; }
    ui::Point touchPointBegin() const { return touchPointBegin_; }
    ui::Point touchPointEnd() const { return touchPointEnd_; }

    std::function<void(PullRefreshScrollViewController&)> refresh_back;
    std::function<void(PullRefreshScrollViewController&)> moreData_back;

protected:
    // Makes the controller the scroll view's delegate when it has none.
    virtual void attachScrollDelegate();
    // stopLoading() two seconds from now, unless the screen is gone by then.
    void scheduleStop();

private:
    // Distance from the visible bottom edge to the end of the content (<= 0: the end is in view).
    double gap() const;
    void setStrings(int mode);

    std::shared_ptr<ui::ScrollView> uiScrollView_;
    std::shared_ptr<ui::View> refreshHeaderView_, refreshFooterView_;
    std::shared_ptr<ui::Label> refreshLabel_;
    std::shared_ptr<ui::ImageView> refreshArrow_;
    std::shared_ptr<ui::ActivityIndicatorView> refreshSpinner_;
    int refreshType_ = 0;
    bool isDragging_ = false;
    bool isLoading_ = false;
    bool hasMore_ = true;
    std::string textPull_, textRelease_, textLoading_, textNoMore_;
    ui::Point touchPointBegin_, touchPointEnd_;
};
