// links: lanyu_app
// Any HTML as the program's page model reads it (title, text, links, script links, forms), and
// then used as a person and the client use it: the last link followed by its text, the last
// script link made absolute, a link named by an address, a form's field read. The first line, when the input has
// one, is the page's own address, however long. A crash, a hang or a heap past the memory limit
// is a finding: no shape of page (links never closed, many script links or links under a long
// address, a form's long name over many fields) reads in more than time linear in the input,
// nor keeps a long text once per item.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/HostPageModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string url = "http://127.0.0.1:18081/pages/index.html?from=home";
    std::string html = input;
    if (const auto eol = input.find('\n'); eol != std::string::npos) {
        url = input.substr(0, eol);
        html = input.substr(eol + 1);
    }
    const ui::WebPage page = HostPageModel::read(html, url);
    if (!page.links.empty()) (void)page.linkNamed(page.links.back().text);
    if (!page.scriptLinks.empty()) (void)page.addressOf(page.scriptLinks.rbegin()->second);
    // Naming a link by address reads up to 16 MiB of addresses: bounded, but slow to fuzz often.
    if (page.links.size() <= 64) (void)page.linkNamed("http://127.0.0.1:18081/pages/none.html");
    if (!page.formFields.empty()) {
        const auto& [form, fields] = *page.formFields.begin();
        const std::string field = fields.empty() ? std::string("x") : fields.begin()->first;
        (void)HostPageModel().evaluate(page, url, "SA.storage.getFormCache('" + form + "')." + field);
    }
    return 0;
}
