#pragma once
// How the seat map and product pages speak to the screens that show them: the page navigates to
// an address whose part before the first "?" holds a command word and whose query holds
// key=value pairs joined by "&". A command counts only when it comes from the host of the page
// the screen loaded (the headless web view has no inner frames: every navigation is the main
// frame's); a price is read strictly, as a finite amount of 0 or more, and is for showing
// only: the booking sends product ids and the host prices them.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ui {
class WebView;
class WebViewDelegate;
struct Rect;
} // namespace ui

struct PageCommand {
    std::string head;  // the address before the first "?"
    std::string query; // up to a second "?", if any
    // The query's pairs in order; pieces without "=" left out, a value ending at a second "=".
    std::vector<std::pair<std::string, std::string>> pairs;

    bool names(const char* word) const { return head.find(word) != std::string::npos; }
};

class PageBridge {
public:
    // Nothing for an address without "?".
    static std::optional<PageCommand> read(const std::string& address);
    // The address is on the host of `pageAddress` (both must be addresses).
    static bool fromPageHost(const std::string& address, const std::string& pageAddress);
    // A finite price of 0 or more; nothing for anything else.
    static std::optional<float> price(const std::string& text);
    // The value with its percent escapes read as UTF-8 (as written when they are not).
    static std::string decoded(const std::string& value);
    // The web view a product page is shown in: scaled to fit, not bouncing, clear, reporting
    // its loads to `delegate`.
    static std::shared_ptr<ui::WebView> pageView(const ui::Rect& frame,
                                                 const std::shared_ptr<ui::WebViewDelegate>& delegate);
};
