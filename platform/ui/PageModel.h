#pragma once
// What web pages hold, for the headless web view: a test or the program says what each URL
// shows (title, text, links, status) and what script statements answer in it.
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
    std::string url;
};

struct WebPage {
    std::string title;
    std::string text;
    std::vector<WebLink> links;
    std::map<std::string, std::string> scriptAnswers; // statement -> result
    // Functions of the page's script that take the page to an address: name -> address.
    std::map<std::string, std::string> scriptLinks;
    int status = 200;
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
