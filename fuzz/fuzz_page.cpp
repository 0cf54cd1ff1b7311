// links: lanyu_app
// Any HTML as the program's page model reads it (title, text, links made absolute); the first
// line, when the input has one, is the page's own address, however long. A crash or a hang is
// a finding: a long address under many links, or a script of many "function"s, reads in time
// linear in the input.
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
    (void)HostPageModel::read(html, url);
    return 0;
}
