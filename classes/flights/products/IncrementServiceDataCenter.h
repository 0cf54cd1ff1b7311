#pragma once
// The one entry of the post-booking product requests: a process-wide instance over one engine,
// which passes each request and its handlers on. Icons are downloaded once per address: the
// first offers of a reply are fetched by address (each landed picture goes to every offer naming it),
// and asking for an address already under way waits for that download rather than starting
// another, so rows sharing an icon share its download. Nothing is kept once a download ends.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "classes/flights/products/IncrementServiceEngine.h"

class IncrementServiceDataCenter {
public:
    using Params = BaseEngine::Params;
    using ErrorHandler = IncrementServiceEngine::ErrorHandler;
    using JsonHandler = IncrementServiceEngine::JsonHandler;

    IncrementServiceDataCenter();
    static std::shared_ptr<IncrementServiceDataCenter> sharedInstance();

    static void getIncrementService_DataCenter(const Params& fields, std::function<void(const IncrementOffers&)> success,
                                               ErrorHandler error);
    static void proIncrement_DataCenter(const Params& fields, JsonHandler success, ErrorHandler error);
    static void getPersonInfo_DataCenter(const Params& fields, JsonHandler success, ErrorHandler error);
    static void getImageFromUrl_DataCenter(const std::string& url, std::function<void(const foundation::Image&)> success,
                                           ErrorHandler error);

    std::shared_ptr<IncrementServiceEngine> currentEngine() const { return currentEngine_; }

private:
    struct IconWaiter {
        std::function<void(const foundation::Image&)> success;
        ErrorHandler error;
    };
    using IconWaiters = std::shared_ptr<std::vector<IconWaiter>>;
    // More offers than a screen of rows shows: the icons fetched when the offers come.
    static constexpr std::size_t kIconsAhead = 16;
    // The icons of the first offers, one download per address.
    static void fetchIcons(const IncrementOffers& offers);
    // The waiters of the download of `url`, no longer reachable by a new caller.
    static std::vector<IconWaiter> takeWaiters(const std::weak_ptr<IncrementServiceDataCenter>& centre,
                                               const std::string& url, const IconWaiters& waiters);

    std::shared_ptr<IncrementServiceEngine> currentEngine_;
    std::map<std::string, IconWaiters> iconsUnderWay_;
};
