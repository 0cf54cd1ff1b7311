#include "app/HostPageModel.h"

#include <future>

#include "platform/net/URL.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLRequest.h"

namespace {

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Character references a page is likely to hold; others stay as written.
std::string decodeEntities(const std::string& s) {
    static const std::pair<const char*, const char*> named[] = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&nbsp;", " "}};
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        bool replaced = false;
        if (s[i] == '&')
            for (const auto& [from, to] : named)
                if (s.compare(i, std::char_traits<char>::length(from), from) == 0) {
                    out += to;
                    i += std::char_traits<char>::length(from);
                    replaced = true;
                    break;
                }
        if (!replaced) out += s[i++];
    }
    return out;
}

// Runs of white space become one space; none at either end.
std::string collapse(const std::string& s) {
    std::string out;
    bool space = false;
    for (char c : s) {
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
            space = !out.empty();
        } else {
            if (space) out += ' ';
            space = false;
            out += c;
        }
    }
    return out;
}

std::string attribute(const std::string& tag, const std::string& name) {
    const std::string low = lower(tag);
    auto at = low.find(name + "=");
    if (at == std::string::npos) return {};
    std::size_t start = at + name.size() + 1;
    if (start >= tag.size()) return {};
    const char quote = tag[start];
    if (quote == '"' || quote == '\'') {
        auto end = tag.find(quote, start + 1);
        return end == std::string::npos ? std::string() : tag.substr(start + 1, end - start - 1);
    }
    auto end = tag.find_first_of(" \t\r\n>", start);
    return tag.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string resolve(const std::string& href, const std::string& base) {
    if (href.rfind("javascript:", 0) == 0 || href.rfind("mailto:", 0) == 0 || href.rfind("tel:", 0) == 0) return href;
    const auto page = net::URL::parse(base);
    const auto target = page ? page->resolve(href) : net::URL::parse(href);
    return target ? target->string() : href;
}

bool scriptNameChar(char c, bool first) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '$' || (!first && c >= '0' && c <= '9');
}

// The functions of a page's script that only send the page to an address
// ("function name(...) { location.href = '...'; }"), by name. Read in one pass, without
// backtracking, whatever the page holds.
void readScriptLinks(const std::string& script, const std::string& url, ui::WebPage& page) {
    static const std::string keyword = "function";
    const std::size_t n = script.size();
    for (std::size_t at = script.find(keyword); at != std::string::npos; at = script.find(keyword, at + 1)) {
        std::size_t i = at + keyword.size();
        const auto spaces = [&] {
            while (i < n && (script[i] == ' ' || script[i] == '\t' || script[i] == '\r' || script[i] == '\n')) ++i;
        };
        const auto take = [&](const char* word) {
            const std::size_t len = std::char_traits<char>::length(word);
            if (script.compare(i, len, word) != 0) return false;
            i += len;
            return true;
        };
        spaces();
        const std::size_t nameStart = i;
        while (i < n && scriptNameChar(script[i], i == nameStart)) ++i;
        if (nameStart == at + keyword.size() || i == nameStart) continue;
        const std::string name = script.substr(nameStart, i - nameStart);
        spaces();
        if (!take("(")) continue;
        while (i < n && (scriptNameChar(script[i], false) || script[i] == ',' || script[i] == ' ')) ++i;
        if (!take(")")) continue;
        spaces();
        if (!take("{")) continue;
        spaces();
        take("window.");
        if (!take("location.href")) continue;
        spaces();
        if (!take("=")) continue;
        spaces();
        if (i >= n || (script[i] != '\'' && script[i] != '"')) continue;
        const char quote = script[i++];
        const std::size_t valueStart = i;
        while (i < n && script[i] != quote && script[i] != '\n') ++i;
        if (i >= n || script[i] != quote) continue;
        const std::string address = script.substr(valueStart, i - valueStart);
        ++i;
        spaces();
        take(";");
        spaces();
        if (take("}")) page.scriptLinks[name] = resolve(decodeEntities(address), url);
    }
}

} // namespace

ui::WebPage HostPageModel::read(const std::string& html, const std::string& url) {
    ui::WebPage page;
    std::string text, linkText, linkUrl, form, script;
    bool inTitle = false, inLink = false, skipping = false, inScript = false;
    std::string title;
    for (std::size_t i = 0; i < html.size();) {
        if (html[i] != '<') {
            auto next = html.find('<', i);
            std::string run = html.substr(i, next == std::string::npos ? std::string::npos : next - i);
            if (inTitle) title += run;
            else if (inScript) script += run;
            else if (!skipping) {
                text += run;
                if (inLink) linkText += run;
            }
            i = next == std::string::npos ? html.size() : next;
            continue;
        }
        auto close = html.find('>', i);
        if (close == std::string::npos) break;
        const std::string tag = html.substr(i + 1, close - i - 1);
        std::string name = lower(tag.substr(0, tag.find_first_of(" \t\r\n/", tag[0] == '/' ? 1 : 0)));
        i = close + 1;
        if (name == "title") inTitle = true;
        else if (name == "/title") inTitle = false;
        else if (name == "script") inScript = true;
        else if (name == "/script" && inScript) {
            inScript = false;
            readScriptLinks(script, url, page);
            script.clear();
        } else if (name == "style") skipping = true;
        else if (name == "/style") skipping = false;
        else if (name == "form") form = attribute(tag, "id").empty() ? attribute(tag, "name") : attribute(tag, "id");
        else if (name == "/form") form.clear();
        else if (name == "a") {
            inLink = true;
            linkText.clear();
            linkUrl = resolve(decodeEntities(attribute(tag, "href")), url);
        } else if (name == "/a" && inLink) {
            inLink = false;
            if (!linkUrl.empty()) page.links.push_back({collapse(decodeEntities(linkText)), linkUrl});
        } else if (name == "input" && attribute(tag, "id") == "newXuanZuo") {
            // The change seat page keeps the picked seat in this element; the client reads it by script.
            page.scriptAnswers["document.getElementById('newXuanZuo').value"] = decodeEntities(attribute(tag, "value"));
        } else if (name == "input" && !form.empty() && !attribute(tag, "name").empty()) {
            // The hotel site's script library caches its forms' fields; the client reads them back.
            page.scriptAnswers["SA.storage.getFormCache('" + form + "')." + attribute(tag, "name")] =
                decodeEntities(attribute(tag, "value"));
        } else if (name == "br" || name == "p" || name == "/p" || name == "div" || name == "/div" || name == "li" ||
                   name == "tr" || name == "h1" || name == "h2" || name == "h3") {
            text += ' ';
        }
    }
    page.title = collapse(decodeEntities(title));
    page.text = collapse(decodeEntities(text));
    return page;
}

std::optional<ui::WebPage> HostPageModel::pageFor(const net::URLRequest& request) {
    if (auto added = PageModel::pageFor(request)) return added;
    // The synchronous send is for worker threads: run it on one and wait.
    net::URLRequest get = request;
    get.setTimeout(timeout_);
    get.setReplyLimit(net::URLRequest::kPageReplyLimit);
    auto result = std::async(std::launch::async, [get] { return net::URLConnection::sendSynchronousRequest(get); }).get();
    if (result.error || !result.response) return std::nullopt;
    ui::WebPage page = read(result.data, request.url());
    page.status = result.response->statusCode;
    return page;
}

ui::WebPage HostPageModel::pageFromHTML(const std::string& html, const std::string& url) {
    if (auto added = addedPage(url)) return *added;
    return read(html, url);
}
