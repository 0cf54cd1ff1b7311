/*
 * Builds the visible contents of a navigation bar from the topmost item of a stack. New items, new
 * title attributes or a change reported by the top item all lead to a full rebuild, which discards
 * the current item views, makes new ones and lays them out. A button or label fetched earlier is
 * therefore no longer the one on the bar after a rebuild. Taps travel the other way, to the item's
 * own trigger or to the back callback set by the owner.
 */
#include "platform/ui/NavigationBar.h"

#include "platform/foundation/Locale.h"
#include "platform/ui/NavigationItem.h"

namespace ui {

namespace {
// Matches by prefix, so "zh-Hans" and "zh-TW" both give the Chinese title and "ja-JP" the Japanese
// one. An empty language list counts as Chinese, other languages get "Back".
std::string defaultBackTitle() {
    auto langs = foundation::Locale::preferredLanguages();
    std::string l = langs.empty() ? "zh-Hans" : langs.front();
    if (l.rfind("zh", 0) == 0) return "返回";
    if (l.rfind("ja", 0) == 0) return "戻る";
    return "Back";
}
} // namespace

NavigationBar::NavigationBar(Rect frame) : View(frame) {}

void NavigationBar::setTranslucent(bool t) {
    // An unchanged value must not reach the callback, which makes the navigation controller lay
    // out its content again.
    if (t == translucent_) return;
    translucent_ = t;
    if (onTranslucency_) onTranslucency_();
}

void NavigationBar::setTitleTextAttributes(std::optional<Font> font, std::optional<Color> color) {
    titleFont_ = std::move(font);
    titleColor_ = color;
    rebuild();
}

void NavigationBar::setItems(std::vector<std::shared_ptr<NavigationItem>> items, std::vector<std::string> titles) {
    // Old callbacks are cleared before the new one is set, because the same item can be in both
    // lists and would otherwise lose its fresh callback.
    for (auto& i : items_) i->setOnChange(nullptr);
    items_ = std::move(items);
    titles_ = std::move(titles);
    // The bar owns the items and the top item owns this callback, so a strong reference to the bar
    // would form a cycle.
    std::weak_ptr<View> weak = selfAs<View>();
    if (auto top = topItem()) {
        top->setOnChange([weak] {
            if (auto v = weak.lock()) std::static_pointer_cast<NavigationBar>(v)->rebuild();
        });
    }
    rebuild();
}

std::string NavigationBar::titleText() const {
    auto top = topItem();
    return top ? top->title() : std::string();
}

// A custom view is reused as it is on each rebuild. Otherwise the item's title, image and enabled
// state are copied into a new button, which holds the item weakly and does nothing once it is
// gone.
std::shared_ptr<View> NavigationBar::viewForItem(const std::shared_ptr<BarButtonItem>& item) {
    if (auto v = item->customView()) return v;
    auto b = std::make_shared<Button>(Rect(0, 0, 60, 30));
    b->setTitle(item->title());
    if (item->image()) b->setImage(item->image());
    std::weak_ptr<BarButtonItem> weakItem = item;
    b->addAction(TouchUpInside, [weakItem] {
        if (auto i = weakItem.lock()) i->trigger();
    });
    b->setEnabled(item->isEnabled());
    return b;
}

void NavigationBar::rebuild() {
    for (auto& v : itemViews_) v->removeFromSuperview();
    itemViews_.clear();
    backButton_.reset();
    titleLabel_.reset();
    auto top = topItem();
    if (!top) return;
    if (top->leftBarButtonItems().empty() && !top->hidesBackButton() && items_.size() > 1) {
        auto below = items_[items_.size() - 2];
        // With titles {"Home", "Detail"} the index is 2 - 2 = 0, giving "Home". A back item on the
        // screen below takes precedence even if its title is empty, in which case the default
        // title is used.
        std::string title = below->backBarButtonItem() ? below->backBarButtonItem()->title()
                                                       : titles_.size() > 1 ? titles_[titles_.size() - 2] : "";
        if (title.empty()) title = defaultBackTitle();
        backButton_ = std::make_shared<Button>(Rect(8, 7, 60, 30));
        backButton_->setTitle(title);
        backButton_->setAccessibilityIdentifier("back");
        std::weak_ptr<View> weak = selfAs<View>();
        backButton_->addAction(TouchUpInside, [weak] {
            auto v = weak.lock();
            if (!v) return;
            auto bar = std::static_pointer_cast<NavigationBar>(v);
            if (bar->onBack_) bar->onBack_();
        });
        itemViews_.push_back(backButton_);
    }
    leftViews_.clear();
    rightViews_.clear();
    for (const auto& item : top->leftBarButtonItems()) leftViews_.push_back(viewForItem(item));
    for (auto& v : leftViews_) itemViews_.push_back(v);
    if (auto tv = top->titleView()) {
        itemViews_.push_back(tv);
    } else {
        titleLabel_ = std::make_shared<Label>(Rect(80, 0, 160, 44));
        titleLabel_->setText(top->title());
        titleLabel_->setTextAlignment(TextAlignment::Center);
        titleLabel_->setFont(titleFont_.value_or(Font::boldSystem(17)));
        titleLabel_->setTextColor(titleColor_.value_or(Color::black()));
        itemViews_.push_back(titleLabel_);
    }
    for (const auto& item : top->rightBarButtonItems()) rightViews_.push_back(viewForItem(item));
    for (auto& v : rightViews_) itemViews_.push_back(v);
    for (auto& v : itemViews_) addSubview(v);
    setNeedsLayout();
    // Called directly so that the frames are already set when rebuild() returns.
    layoutSubviews();
}

void NavigationBar::layoutSubviews() {
    auto top = topItem();
    if (!top) return;
    double h = bounds().height();
    double x = 5;
    auto place = [&](const std::shared_ptr<View>& v, double at) {
        Rect f = v->frame();
        v->setFrame({at, (h - f.height()) / 2, f.width(), f.height()});
    };
    if (backButton_) {
        place(backButton_, 8);
        x = backButton_->frame().maxX() + 5;
    }
    for (auto& v : leftViews_) {
        place(v, x);
        x += v->frame().width() + 5;
    }
    if (auto tv = top->titleView()) {
        Rect f = tv->frame();
        tv->setFrame({(bounds().width() - f.width()) / 2, (h - f.height()) / 2, f.width(), f.height()});
    }
    // Right items are placed from the edge inwards, so the first is outermost. On a bar 320 wide,
    // two 60-wide buttons land at x = 315 - 60 = 255 and 250 - 60 = 190.
    double rx = bounds().width() - 5;
    for (auto& v : rightViews_) {
        rx -= v->frame().width();
        place(v, rx);
        rx -= 5;
    }
}

bool NavigationBar::tapBack() {
    auto top = topItem();
    if (!top) return false;
    if (auto left = top->leftBarButtonItem()) {
        if (auto b = std::dynamic_pointer_cast<Control>(left->customView())) {
            b->sendActionsForControlEvents(TouchUpInside);
            return true;
        }
        left->trigger();
        return true;
    }
    if (backButton_) {
        backButton_->sendActionsForControlEvents(TouchUpInside);
        return true;
    }
    return false;
}

} // namespace ui
