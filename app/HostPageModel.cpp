#include "app/HostPageModel.h"

#include <future>
#include <map>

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

// The page's own address, read once for all its links, with the shorter bases a link may take
// instead: the address without its query (and fragment), and its scheme and host alone. Each
// kind of link (a fragment, a path from the root, a query, a path) takes the shortest base that
// reads samples of that kind as the whole address does, and an address of its own takes none,
// so a long address costs its length once per page, not once per link.
class PageAddress {
public:
    explicit PageAddress(const std::string& text) : whole_(net::URL::parse(text)) {
        for (auto& base : bases_) base = &whole_;
        if (!whole_ || !whole_->userInfo().empty()) return;
        path_ = net::URL::parse(whole_->withoutUserAndQuery());
        if (path_) origin_ = path_->resolve("/");
        const auto sameFor = [this](const std::optional<net::URL>& base, std::initializer_list<const char*> samples) {
            for (const char* reference : samples) {
                const auto mine = base ? base->resolve(reference) : std::nullopt;
                const auto whole = whole_->resolve(reference);
                if (!mine || !whole || mine->string() != whole->string()) return false;
            }
            return true;
        };
        if (sameFor(path_, {"#y", ""})) bases_[Fragment] = &path_;
        if (sameFor(origin_, {"/x?y", "//other.invalid/x"})) bases_[Root] = &origin_;
        if (sameFor(path_, {"?y"})) bases_[Query] = &path_;
        if (sameFor(path_, {"x?y", "../x#y"})) bases_[Path] = &path_;
    }
    PageAddress(const PageAddress&) = delete;
    PageAddress& operator=(const PageAddress&) = delete;

    // `href` made absolute against the page, or as written when it cannot be.
    std::string resolve(const std::string& href) const {
        if (href.rfind("javascript:", 0) == 0 || href.rfind("mailto:", 0) == 0 || href.rfind("tel:", 0) == 0) return href;
        const Kind kind = href.empty() || href[0] == '#' ? Fragment : href[0] == '/' ? Root : href[0] == '?' ? Query : Path;
        // An address of its own reads the same against any page.
        if (kind == Path)
            if (const auto own = net::URL::parse(href)) return own->string();
        const auto& base = *bases_[kind];
        const auto target = base ? base->resolve(href) : net::URL::parse(href);
        return target ? target->string() : href;
    }

private:
    enum Kind { Fragment, Root, Query, Path, Kinds };
    std::optional<net::URL> whole_, path_, origin_;
    const std::optional<net::URL>* bases_[Kinds];
};

bool scriptNameChar(char c, bool first) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '$' || (!first && c >= '0' && c <= '9');
}

bool scriptSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The functions of a page's script that only send the page to an address
// ("function name(...) { location.href = '...'; }"), by name, with the addresses as written.
// Linear in the script: a try is dropped at the first character that does not fit, and no
// stretch of the script can be read by more than a few tries. "function" must be followed by
// a blank before anything else is read; the name, the parameters and the address are runs
// that end where the next try's own opening would have to end them ("(" ends the parameters,
// the same quote ends the address), so tries do not read each other's runs again.
void readScriptLinks(const std::string& script, std::map<std::string, std::string>& links) {
    static const std::string keyword = "function";
    const std::size_t n = script.size();
    // "function" cannot overlap itself, so the next try starts after this one's keyword.
    for (std::size_t at = script.find(keyword); at != std::string::npos; at = script.find(keyword, at + keyword.size())) {
        std::size_t i = at + keyword.size();
        if (i >= n || !scriptSpace(script[i])) continue;
        const auto spaces = [&] {
            while (i < n && scriptSpace(script[i])) ++i;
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
        if (i == nameStart) continue;
        std::string name = script.substr(nameStart, i - nameStart);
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
        const std::size_t valueEnd = i;
        ++i;
        spaces();
        take(";");
        spaces();
        if (take("}")) links[std::move(name)] = script.substr(valueStart, valueEnd - valueStart);
    }
}

// What one page's link addresses may hold in all. Links are kept made absolute, so a page of
// short links under a long address would otherwise hold its address once per link; past this,
// further links are left out (they cannot be followed).
constexpr std::size_t kMostLinkBytes = std::size_t{16} << 20;

} // namespace

ui::WebPage HostPageModel::read(const std::string& html, const std::string& url) {
    ui::WebPage page;
    const PageAddress address(url);
    std::string text, linkText, linkUrl, form, script;
    bool inTitle = false, inLink = false, skipping = false, inScript = false;
    std::string title;
    std::size_t linkBytes = 0;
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
            readScriptLinks(script, page.scriptLinks);
            script.clear();
        } else if (name == "style") skipping = true;
        else if (name == "/style") skipping = false;
        else if (name == "form") form = attribute(tag, "id").empty() ? attribute(tag, "name") : attribute(tag, "id");
        else if (name == "/form") form.clear();
        else if (name == "a") {
            inLink = true;
            linkText.clear();
            linkUrl = linkBytes < kMostLinkBytes ? address.resolve(decodeEntities(attribute(tag, "href"))) : std::string();
        } else if (name == "/a" && inLink) {
            inLink = false;
            linkBytes += linkUrl.size();
            if (!linkUrl.empty() && linkBytes <= kMostLinkBytes)
                page.links.push_back({collapse(decodeEntities(linkText)), linkUrl});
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
    // Script links are read as written: each name's last address is made absolute once.
    for (auto& [name, written] : page.scriptLinks) written = address.resolve(decodeEntities(written));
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
