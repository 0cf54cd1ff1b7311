#pragma once
// The program's web pages: fetched from the host over HTTP (on a worker thread, the main loop
// waiting up to the time-out) and read as a person would: the title, the text without its
// markup, and the links; the change seat page's picked seat (its "newXuanZuo" element) answers
// the script that reads it, and so do the fields of a form the hotel site's script library
// caches; a script function that only sends the page to an address goes there when called.
// Pages added by hand come first. A page is read in one pass that keeps each thing once: links
// and script links as written under the page's address, which the web view makes absolute when
// one is used, and each form's fields under the form's name.
#include <string>

#include "platform/ui/PageModel.h"

class HostPageModel : public ui::PageModel {
public:
    explicit HostPageModel(double timeoutSeconds = 10) : timeout_(timeoutSeconds) {}
    std::optional<ui::WebPage> pageFor(const net::URLRequest& request) override;
    ui::WebPage pageFromHTML(const std::string& html, const std::string& url) override;
    std::string evaluate(const ui::WebPage& page, const std::string& url, const std::string& script) override;

    // An HTML document as the web view shows it, its links written relative to `url`.
    static ui::WebPage read(const std::string& html, const std::string& url);

private:
    double timeout_;
};
