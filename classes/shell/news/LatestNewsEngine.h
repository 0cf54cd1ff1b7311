#pragma once
// Fetches the current announcements from the main service. Exactly one handler is called, on
// the main thread: the announcements in reply order (possibly none), or the text to show.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classes/common/BaseEngine.h"
#include "classes/shell/news/LatestNew.h"

class LatestNewsEngine : public BaseEngine {
public:
    static constexpr const char* kPath = "tovane3g/remote/wr/processSearchHotSale.wr?action=queryNewsOutputJosn";
    using Success = std::function<void(const std::vector<LatestNew>&)>;
    using Error = std::function<void(const std::string&)>;
    // A shared engine made on first use; the data centre keeps its own.
    static std::shared_ptr<LatestNewsEngine> getInstance();

    void getLatestNewsData(Success success, Error error);
    // The announcements of a reply body; nothing when an element cannot be read. A body that
    // is not a JSON object, or one without "list", holds no announcement.
    static std::optional<std::vector<LatestNew>> parseNews(std::string_view body);
};
