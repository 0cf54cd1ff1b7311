#include "app/HostPageModel.h"

#include <future>
#include <map>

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

// What one page may keep of addresses as written, links and script links alike; past this,
// further ones are left out (they cannot be followed). A page's addresses are its own text, so
// this bounds nothing a normal page holds.
class AddressBudget {
public:
    bool take(std::size_t bytes) {
        if (bytes > kMost - used_) return false;
        used_ += bytes;
        return true;
    }
    void giveBack(std::size_t bytes) { used_ -= bytes; }

private:
    static constexpr std::size_t kMost = std::size_t{16} << 20;
    std::size_t used_ = 0;
};

bool scriptNameChar(char c, bool first) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '$' || (!first && c >= '0' && c <= '9');
}

bool scriptSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The functions of a page's script that only send the page to an address
// ("function name(...) { location.href = '...'; }"), by name, with the addresses as written.
// A name defined again goes where its last definition says; when that address does not fit in
// what the page may still keep, the name is dropped, not left at its earlier address.
// Linear in the script: a try is dropped at the first character that does not fit, and no
// stretch of the script can be read by more than a few tries. "function" must be followed by
// a blank before anything else is read; the name, the parameters and the address are runs
// that end where the next try's own opening would have to end them ("(" ends the parameters,
// the same quote ends the address), so tries do not read each other's runs again.
void readScriptLinks(const std::string& script, std::map<std::string, std::string>& links, AddressBudget& budget) {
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
        if (!take("}")) continue;
        std::string address = decodeEntities(script.substr(valueStart, valueEnd - valueStart));
        const auto [kept, added] = links.try_emplace(std::move(name));
        if (!added) budget.giveBack(kept->second.size());
        if (budget.take(address.size())) kept->second = std::move(address);
        else links.erase(kept);
    }
}

} // namespace

ui::WebPage HostPageModel::read(const std::string& html, const std::string& url) {
    ui::WebPage page;
    // Links and script links stay as written; the web view makes one absolute when it is used.
    page.base = url;
    AddressBudget budget;
    std::string text, linkText, linkUrl, script;
    std::map<std::string, std::string>* form = nullptr;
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
            readScriptLinks(script, page.scriptLinks, budget);
            script.clear();
        } else if (name == "style") skipping = true;
        else if (name == "/style") skipping = false;
        else if (name == "form") {
            // The form's name is held once, however many fields it has.
            std::string id = attribute(tag, "id");
            if (id.empty()) id = attribute(tag, "name");
            form = id.empty() ? nullptr : &page.formFields[std::move(id)];
        } else if (name == "/form") form = nullptr;
        else if (name == "a") {
            inLink = true;
            linkText.clear();
            linkUrl = decodeEntities(attribute(tag, "href"));
        } else if (name == "/a" && inLink) {
            inLink = false;
            if (budget.take(linkUrl.size())) page.links.push_back({collapse(decodeEntities(linkText)), std::move(linkUrl)});
        } else if (name == "input" && attribute(tag, "id") == "newXuanZuo") {
            // The change seat page keeps the picked seat in this element; the client reads it by script.
            page.scriptAnswers["document.getElementById('newXuanZuo').value"] = decodeEntities(attribute(tag, "value"));
        } else if (name == "input" && form) {
            // The hotel site's script library caches its forms' fields; the client reads them back.
            if (std::string field = attribute(tag, "name"); !field.empty())
                (*form)[std::move(field)] = decodeEntities(attribute(tag, "value"));
        } else if (name == "br" || name == "p" || name == "/p" || name == "div" || name == "/div" || name == "li" ||
                   name == "tr" || name == "h1" || name == "h2" || name == "h3") {
            text += ' ';
        }
    }
    page.title = collapse(decodeEntities(title));
    page.text = collapse(decodeEntities(text));
    return page;
}

std::string HostPageModel::evaluate(const ui::WebPage& page, const std::string& url, const std::string& script) {
    // "SA.storage.getFormCache('FORM').FIELD": the hotel site's script library reading a cached
    // field. A form's name may hold "')." itself, so each place it could end is tried.
    static const std::string call = "SA.storage.getFormCache('", between = "').";
    if (script.rfind(call, 0) == 0)
        for (auto at = script.find(between, call.size()); at != std::string::npos; at = script.find(between, at + 1)) {
            const auto form = page.formFields.find(script.substr(call.size(), at - call.size()));
            if (form == page.formFields.end()) continue;
            if (const auto field = form->second.find(script.substr(at + between.size())); field != form->second.end())
                return field->second;
        }
    return PageModel::evaluate(page, url, script);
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
