#pragma once
// What web pages hold, for the headless web view: a test or the program says what each URL
// shows (title, text, links, status) and what script statements answer in it.
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace net {
class URLRequest;
}

namespace ui {

struct WebLink {
    std::string text;
    std::string url; // as the page writes it (see WebPage::base)
};

struct WebPage {
    std::string title;
    std::string text;
    std::vector<WebLink> links;
    std::map<std::string, std::string> scriptAnswers; // statement -> result
    // Functions of the page's script that take the page to an address: name -> address as written.
    std::map<std::string, std::string> scriptLinks;
    int status = 200;
    // The named fields of the page's forms: form (its id, else its name) -> field name -> value.
    std::map<std::string, std::map<std::string, std::string>> formFields = {};
    // The address the page was read under, which its links and script links are written
    // relative to; empty when they are whole addresses as they stand (a page added by hand).
    // Held once: an address is made absolute only when a person or the page's script uses it,
    // so a long page address is not copied into every link.
    std::string base = {};

    // An address of the page (a link's or a script link's) made absolute against its base; as
    // written when it cannot be, or when it is script, mail or a telephone number.
    std::string addressOf(const std::string& written) const;
    // Where the link a person names goes: the first link with that text, else the first with
    // that address; nothing when there is none. Naming by address makes links absolute one by
    // one, so it reads at most kMostAddressCharacters of them (the page's address counted for
    // each link): past that, on a page of many links under a long address, a link is found by
    // its text only.
    std::optional<std::string> linkNamed(const std::string& textOrUrl) const;
    static constexpr std::size_t kMostAddressCharacters = std::size_t{16} << 20;
};

class PageModel {
public:
    virtual ~PageModel() = default;

    // The page at the request's URL; nullopt when the host cannot be reached. The default
    // looks the URL up among the added pages (exactly, then without its query).
    virtual std::optional<WebPage> pageFor(const net::URLRequest& request);
    // A script statement run in the page shown. The default answers from the page's
    // scriptAnswers; "document.title" gives the title; anything else gives "".
    virtual std::string evaluate(const WebPage& page, const std::string& url, const std::string& script);
    // The page an HTML document fetched from `url` shows: the page added for the address if
    // there is one, else the document as its text.
    virtual WebPage pageFromHTML(const std::string& html, const std::string& url);

    void addPage(const std::string& url, WebPage page) { pages_[url] = std::move(page); }

    // The model that new web views use (the program and tests plug theirs in).
    static std::shared_ptr<PageModel> shared();
    static void setShared(std::shared_ptr<PageModel> m);

protected:
    // The page added for the address (exactly, then without its query).
    std::optional<WebPage> addedPage(const std::string& url) const;

private:
    std::map<std::string, WebPage> pages_;
};

} // namespace ui
