#pragma once
// The two requests of the home carousel: the list of advertisements of template "AD_P_005" on
// the e-business platform, read into Activity records, and the download of one picture.
// Exactly one handler is called, on the main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classes/common/BaseEngine.h"

class Activity;

class QueryActivityImagesEngine : public BaseEngine {
public:
    // The most banners a strip shows; a longer list is cut there.
    static constexpr std::size_t kMostBanners = 20;
    static constexpr const char* kPath = "ZOzedevidIruvurir/m/advertisement/queryAdvertisement?adTemplateCode=AD_P_005";

    using ActivityList = std::vector<std::shared_ptr<Activity>>;
    using ErrorHandler = std::function<void(const std::string&)>;

    void queryActivity_Engine(std::function<void(const ActivityList&)> success, ErrorHandler error);
    void downLoadActivityImageByURL(const std::string& url, std::function<void(const std::string&)> success,
                                    ErrorHandler error);

    // The records of a listing reply; nothing when the reply cannot be read as one.
    static std::optional<ActivityList> activitiesOf(const nlohmann::json& reply);
};
