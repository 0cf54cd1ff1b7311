#pragma once
// The health tips' three requests on the e-business platform: the list of tips, one tip's full
// text, and a picture by address. Exactly one handler is called, on the main thread. A refusal
// without a description reaches the error handler as no text, on which the screens show
// nothing; every other failure carries the text to show.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "classes/common/BaseEngine.h"
#include "classes/common/Result.h"
#include "classes/health/HealthMessage.h"

class HealthyGardenEngine : public BaseEngine {
public:
    static constexpr const char* kListPath = "ZOzedevidIruvurir/m/healthtip/queryAll";
    static constexpr const char* kDetailPath = "ZOzedevidIruvurir/m/healthtip/queryDetail";

    using Error = std::function<void(const std::optional<std::string>&)>;
    using ListSuccess = std::function<void(const std::vector<HealthMessage>&)>;
    using DetailSuccess = std::function<void(const HealthMessage&)>;
    using ImageSuccess = std::function<void(const foundation::Image&)>;

    // A second engine for the whole process, apart from the data centre's.
    static std::shared_ptr<HealthyGardenEngine> getInstance();

    void getHealthyMessage(ListSuccess success, Error error);
    // A tip without an id is refused without a request ("返回数据格式错误").
    void getHealthyMessageDetail(const std::string& tipId, DetailSuccess success, Error error);
    void getImageWithURL(const std::string& url, ImageSuccess success, Error error);

    // What a reply body means. A refusal without description is a failure whose code is
    // kNoDescription (and whose text is empty).
    static constexpr const char* kNoDescription = "no-description";
    static Result<std::vector<HealthMessage>> parseList(std::string_view body);
    static Result<HealthMessage> parseDetail(std::string_view body);

private:
    template <class Parse, class Success>
    void post(const char* path, const Params& fields, Parse parse, Success success, Error error);
};
