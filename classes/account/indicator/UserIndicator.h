#pragma once
// The account screens' own screen furniture: one dimming loading overlay with a spinner and
// "正在加载..." shared by every call (made on first need, kept for the process), and a picture
// banner above a view that the traveller can close for good (the closing is kept in the
// key-value cache as "tagKey<T>" = "Y"). Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Image.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

class ValueClickDelegate {
public:
    virtual ~ValueClickDelegate() = default;
};

class UserIndicator {
public:
    using ViewPtr = std::shared_ptr<ui::View>;

    static void creatLoadingView(const ViewPtr& view);
    static void showDial(const ViewPtr& view);
    static void hideDial(const ViewPtr& view);
    static void showDialWithView(const ViewPtr& view);
    static void showDialWithView(const ViewPtr& view, double hight);
    static void hideDialWithView(const ViewPtr& view);
    static std::shared_ptr<ui::ActivityIndicatorView> getIndicatorView();
    static std::shared_ptr<ui::AlertView> getIndicatorWithDialog(const std::string& title, const std::string& messge);
    static std::shared_ptr<ui::Window> getStaticWndow();
    // Nothing when banner `tag` was closed before.
    static ViewPtr createAdImageView(const ViewPtr& content, bool canScroll, int tag, const foundation::Image& image);
    static void gotoAdUrlView(const ViewPtr& view, int tag);

    // The shared overlay (nothing before the first call).
    static ViewPtr loadingView();

    // Kept for callers that never came.
    int pageNumer = 0;
    int switchDirection = 0;
    int page = 0;
    std::vector<std::string> imageNameArr;
    std::vector<std::string> titleStrArr;
    std::shared_ptr<ui::ScrollView> imageSV;
    std::weak_ptr<ValueClickDelegate> vDelegate() const { return vDelegate_; }
    void setVDelegate(std::weak_ptr<ValueClickDelegate> d) { vDelegate_ = std::move(d); }

private:
    static void prepare(ui::Rect frame);
    std::weak_ptr<ValueClickDelegate> vDelegate_;
};
