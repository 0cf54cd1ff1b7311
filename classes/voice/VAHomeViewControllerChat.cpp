// The assistant's reply handling and its chat list.
#include "classes/voice/TextView.h"
#include "classes/voice/VAHomeViewController.h"
#include "classes/voice/VAService.h"
#include "platform/ui/WebView.h"

namespace {
using nlohmann::json;

// Chat web items show the platform's fragment and nothing else: the guard comes after the
// fragment's own load and refuses every later one, a link tapped or a page going on by itself.
class ChatWebGuard : public ui::WebViewDelegate {
public:
    bool shouldStartLoad(ui::WebView&, const net::URLRequest&, ui::WebNavigationType) override { return false; }
};

// A text item is measured by its bubble, because addItem creates the view itself with height 0.
// Adding and removing must both measure through here, or allItemHeight_ would drift from what is
// on screen.
double itemHeight(const std::shared_ptr<ui::View>& item) {
    if (auto text = std::dynamic_pointer_cast<TextView>(item)) return text->bubbleView()->frame().height();
    return item->frame().height();
}

bool present(const std::optional<std::string>& text) { return text && !text->empty(); }
} // namespace

// Reply ------------------------------------------------------------------------------------------

void VAHomeViewController::jsonParser(const std::string& reply) {
    if (!recordType_) {
        if (engine_) engine_->stop();
        isRunning_ = false;
    }
    const auto input = VAService::getInput(reply);
    const auto output = VAService::getOutput(reply);
    const auto params = VAService::getParamDic(reply);
    const auto action = VAService::getAction(reply);
    if (input) addItem(kTextItem, *input, kTraveller);
    if (action && judgeFood(params, action)) {
        // A reply may name the food action without its parameters: the request then goes with
        // the position alone.
        getFoodHtml(params.value_or(json::object()));
        return;
    }
    if (present(output)) {
        // With no recognised input above it, the text starts its own exchange, and addItem scrolls
        // it to the top as it does a traveller's item.
        addItem(kTextItem, *output, input ? kAnswer : kStandAlone);
        newItemSpeakWithString(*output);
    }
    judgeSearchType(params, action, VAService::getLocalQuery(reply));
}

// Food can be asked for only with a place: the device position, or a non-empty "city" or "loc".
// Otherwise jsonParser goes on and shows the reply's output instead.
bool VAHomeViewController::judgeFood(const std::optional<json>& params, const std::optional<std::string>& action) const {
    // An unset action compares unequal to any text, so it ends here too.
    if (action != "餐饮查询") return false;
    if (judgeLatitudeAndLongitude()) return true;
    const json p = params.value_or(json::object());
    return present(VAService::text(p, "city")) || present(VAService::text(p, "loc"));
}

void VAHomeViewController::judgeSearchType(const std::optional<json>& params, const std::optional<std::string>& action,
                                           const std::optional<std::string>& localQuery) {
    const json p = params.value_or(json::object());
    if (action == "天气查询") {
        if (auto city = VAService::text(p, "city"); present(city)) searchWeather(*city);
    }
    // Weather is answered whatever this flag says; the hotel, flight and status actions run only
    // when it is "1".
    if (localQuery != "1") return;
    if (action == "酒店预订") {
        searchHotel(p);
    } else if (action == "机票预订") {
        // Anything but "yes", a missing value included, is searched as one way.
        startQueryFlights(p, VAService::text(p, "roundTrip") == "yes" ? 1 : 0);
    } else if (action == "航班动态") {
        if (auto flight = VAService::text(p, "flight")) flightDynamicByNum(*flight);
        else flightDynamicByCity(p);
    }
}

// Chat list --------------------------------------------------------------------------------------

void VAHomeViewController::cleanItemView(int contentType, bool isWeb) {
    // addItem calls this before each item it appends, so the list reaches kMaxItems but does not
    // pass it, and one removal is enough.
    if (itemViewArray_.size() != kMaxItems) return;
    auto oldest = itemViewArray_.front();
    const double h = itemHeight(oldest);
    oldest->removeFromSuperview();
    itemViewArray_.erase(itemViewArray_.begin());
    // The 10 is the gap addItem puts after each item. An oldest item 40 high frees 50: a total of
    // 500 becomes 450, and the item at y 50 moves to 0.
    allItemHeight_ -= h + 10;
    for (const auto& item : itemViewArray_) {
        auto f = item->frame();
        f.origin.y -= h + 10;
        item->setFrame(f);
    }
    // Traveller and stand-alone items get their scroll position in addItem; only an answer needs
    // it corrected here after the shift.
    if (contentType != kAnswer || itemViewArray_.empty()) return;
    // Puts the last remaining item at the top of the view. With a total of 450, a last item 40
    // high and 300 visible, l is 50, the offset 400 and the content 700, so 400 is just the
    // furthest scroll. For a food item both drop by another 50, to 350 and 650.
    const double l = itemHeight(itemViewArray_.back()) + 10;
    const double visible = myScrollView_->frame().height();
    double offset = allItemHeight_ - l, content = allItemHeight_ + visible - l;
    if (isWeb) {
        offset -= l;
        content -= l;
    }
    myScrollView_->setContentSize({myScrollView_->frame().width(), content});
    myScrollView_->setContentOffset({0, offset});
}

void VAHomeViewController::addItem(int itemType, const json& info, int contentType) {
    cleanItemView(contentType, itemType == kFoodItem);
    const double visible = myScrollView_->frame().height();
    // allItemHeight_ is the y of the next item. A full visible height is added below it so that
    // the item can scroll to the top: with 200 used and 300 visible, the content is 500 and the
    // offset 200.
    if (contentType == kTraveller || contentType == kStandAlone) {
        myScrollView_->setContentSize({myScrollView_->frame().width(), allItemHeight_ + visible});
        myScrollView_->setContentOffset({0, allItemHeight_});
    }
    std::shared_ptr<ui::View> item;
    if (itemType == kTextItem) {
        auto text = TextView::create(ui::Rect{0, allItemHeight_, myScrollView_->frame().width(), 0});
        text->setContent(info.is_string() ? info.get<std::string>() : std::string(), contentType);
        item = text;
    } else if (itemType == kWeatherItem || itemType == kFoodItem) {
        auto web = std::make_shared<ui::WebView>(ui::Rect{0, allItemHeight_, 320, itemType == kWeatherItem ? 152.0 : 305.0});
        web->setBackgroundColor(ui::Color::clear());
        web->loadHTMLString(info.is_string() ? info.get<std::string>() : std::string(), "");
        // One guard serves every web item, as it holds no state, and being static it outlives them
        // all.
        static const auto guard = std::make_shared<ChatWebGuard>();
        web->setDelegate(guard);
        item = web;
    } else {
        // Every other type becomes a prompt list; entries that are not text are skipped. It is
        // placed at y 0 instead of allItemHeight_, so it belongs at the head of the list.
        std::vector<std::string> lines;
        if (info.is_array())
            for (const auto& l : info)
                if (l.is_string()) lines.push_back(l.get<std::string>());
        auto prompt = PromptView::initWithFrame({5, 0, 302, PromptView::kCollapsedHeight}, std::move(lines));
        prompt->setDelegate(as<PromptViewDelegate>());
        item = prompt;
    }
    myScrollView_->addSubview(item);
    itemViewArray_.push_back(item);
    // Read before lastItemHeight_ is overwritten, because the test below needs the height of the
    // item before this one.
    const double previous = lastItemHeight_;
    const double h = itemHeight(item);
    lastItemHeight_ = h;
    allItemHeight_ += h + 10;
    // An answer that does not fit under the item before it ends the content at the last item, so
    // its foot can be reached. With 300 visible and a previous height of 40, the limit is 245 for
    // text and 250 for the others.
    if (contentType == kAnswer && h > visible - (itemType == kTextItem ? 15 : 10) - previous)
        myScrollView_->setContentSize({myScrollView_->frame().width(), allItemHeight_});
}

void VAHomeViewController::clickMoreButton() {
    hideMenuView(nullptr);
    dismissKeyboard();
    // Opening adds 86 to the prompt's height and closing takes the same 86 away, so a pair of
    // clicks restores the layout.
    const double d = moreButtonDisplayed_ ? -86 : 86;
    // The loop inserts and removes subviews, so it walks a copy of the list.
    const auto views = myScrollView_->subviews();
    for (const auto& v : views) {
        if (auto prompt = std::dynamic_pointer_cast<PromptView>(v)) {
            auto f = prompt->viewFrame();
            f.size.height += d;
            auto replacement = PromptView::initWithFrame(f, firstItemInfo_);
            replacement->setDelegate(as<PromptViewDelegate>());
            myScrollView_->insertSubviewAbove(replacement, prompt);
            prompt->removeFromSuperview();
            // The list must point at the new prompt too, or cleanItemView would later measure and
            // remove a view that is no longer shown.
            for (auto& item : itemViewArray_)
                if (item == prompt) item = replacement;
            continue;
        }
        auto f = v->frame();
        f.origin.y += d;
        v->setFrame(f);
    }
    // Moves the place of the next item by the same amount as the views, so it neither overlaps the
    // last one nor leaves a hole.
    allItemHeight_ += d;
    moreButtonDisplayed_ = !moreButtonDisplayed_;
}
