#pragma once
// A pull-to-refresh view riding on a scroll view's content: at the top edge (pull down to
// reload) or past the end (pull up to load more). A pull past its height, released, starts it
// (so does beginRefreshing() from code): it shows the loading text, holds its strip open by
// widening the content inset, and runs its action; endRefreshing() closes it and calls the end
// callback. A load-more view told there is no more says so and ignores pulls. It listens to the
// scroll view beside the delegate, so a screen keeps its own delegate. Texts are the owner's.
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {

class Label;
class ScrollView;

class RefreshView : public View {
public:
    enum class Edge { Top, Bottom };
    static constexpr double kHeight = 52;

    explicit RefreshView(Edge edge);
    ~RefreshView() override;
    std::string className() const override { return "RefreshView"; }

    // Puts the view on the scroll view's content (one scroll view at a time).
    void attachTo(const std::shared_ptr<ScrollView>& scrollView);
    void detach();

    void setTexts(std::string pull, std::string release, std::string loading, std::string noMore);
    void setAction(std::function<void()> action) { action_ = std::move(action); }
    void setOnEnd(std::function<void()> onEnd) { onEnd_ = std::move(onEnd); }

    void beginRefreshing();
    void endRefreshing();
    bool isRefreshing() const { return refreshing_; }
    void setHasMore(bool more);
    bool hasMore() const { return hasMore_; }
    Edge edge() const { return edge_; }
    std::shared_ptr<Label> label() const { return label_; }

private:
    void follow(ScrollView& s, bool released);
    void place(ScrollView& s);
    void showText();
    // How far the content is pulled past this view's edge (positive: pulled).
    double pulled(const ScrollView& s) const;

    Edge edge_;
    std::shared_ptr<Label> label_;
    std::weak_ptr<ScrollView> scrollView_;
    int listener_ = 0;
    bool refreshing_ = false;
    bool hasMore_ = true;
    bool armed_ = false;
    std::function<void()> action_, onEnd_;
    std::string pull_, release_, loading_, noMore_;
};

} // namespace ui
