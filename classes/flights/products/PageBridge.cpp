/*
 * Takes apart the address a page navigates to, checks that it lies on the loaded page's host, and
 * reads single values. `read` splits the raw text and leaves percent escapes in place, so an
 * escaped "&" (%26) cannot split a value; `decoded` is for one value after the split. The web view
 * built here reports to the delegate it is given.
 */
#include "classes/flights/products/PageBridge.h"

#include <cmath>
#include <cstdlib>

#include "classes/common/Url.h"
#include "platform/net/URL.h"
#include "platform/ui/WebView.h"

std::optional<PageCommand> PageBridge::read(const std::string& address) {
    const auto mark = address.find('?');
    if (mark == std::string::npos) return std::nullopt;
    PageCommand c;
    c.head = address.substr(0, mark);
    const std::string rest = address.substr(mark + 1);
    // For "go?a=1&b&c=2=3?x" the head is "go", the query "a=1&b&c=2=3" and the pairs (a, 1) and
    // (c, 2).
    c.query = rest.substr(0, rest.find('?'));
    std::size_t start = 0;
    while (start <= c.query.size()) {
        // The last piece has no "&" after it, so its end is capped at the query's size; `start`
        // then passes the size and the loop ends, also for an empty query.
        const auto end = std::min(c.query.find('&', start), c.query.size());
        const std::string piece = c.query.substr(start, end - start);
        const auto eq = piece.find('=');
        if (eq != std::string::npos) {
            const std::string value = piece.substr(eq + 1);
            c.pairs.emplace_back(piece.substr(0, eq), value.substr(0, value.find('=')));
        }
        start = end + 1;
    }
    return c;
}

bool PageBridge::fromPageHost(const std::string& address, const std::string& pageAddress) {
    const auto target = net::URL::parse(address);
    const auto page = net::URL::parse(pageAddress);
    return target && page && !page->host().empty() && target->isOnHost(page->host());
}

std::optional<float> PageBridge::price(const std::string& text) {
    // Digits with at most one point: no sign, spaces, exponent or words.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos ||
        text.find('.') != text.rfind('.'))
        return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // A lone "." passes the character test but strtod reads nothing from it, so the end check
    // refuses it; ".5" gives 0.5.
    if (end != text.c_str() + text.size() || !std::isfinite(v) || v < 0 || v > 1e9) return std::nullopt;
    return static_cast<float>(v);
}

std::string PageBridge::decoded(const std::string& value) {
    return Url::urlDecodeString(value).value_or(value);
}

std::shared_ptr<ui::WebView> PageBridge::pageView(const ui::Rect& frame,
                                                  const std::shared_ptr<ui::WebViewDelegate>& delegate) {
    auto web = std::make_shared<ui::WebView>(frame);
    web->setScalesPageToFit(true);
    web->scrollView()->setBounces(false);
    web->setBackgroundColor(ui::Color::clear());
    web->setAutoresizingMask((1 << 1) | (1 << 4)); // flexible width and height
    web->setDelegate(delegate);
    return web;
}
