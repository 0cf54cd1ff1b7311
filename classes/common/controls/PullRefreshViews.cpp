/*
 * Builds the refresh view for a list's top or bottom edge; the texts are looked up while the view
 * is built, and each call makes a new view.
 */
#include "classes/common/controls/PullRefreshViews.h"

#include "classes/common/InternationalUtil.h"

std::shared_ptr<ui::RefreshView> PullRefreshViews::header() {
    auto v = std::make_shared<ui::RefreshView>(ui::RefreshView::Edge::Top);
    // The last text is the one the footer uses for no more content; the header passes it empty.
    v->setTexts(localized("common_pullController_controller_01007", "下拉刷新..."),
                localized("common_pullController_controller_01008", "释放开始刷新..."),
                localized("common_pullController_controller_01009", "正在刷新..."), "");
    return v;
}

std::shared_ptr<ui::RefreshView> PullRefreshViews::footer() {
    auto v = std::make_shared<ui::RefreshView>(ui::RefreshView::Edge::Bottom);
    v->setTexts(localized("common_pullController_controller_01005", "上拉加载更多..."),
                localized("common_pullController_controller_01006", "释放开始加载..."),
                localized("common_pullController_controller_01001", "正在加载..."),
                localized("common_pullController_controller_01004", "没有更多内容了..."));
    return v;
}
