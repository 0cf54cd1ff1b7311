/*
 * Passes the product requests to one shared engine and adds icon handling on top. When offers
 * arrive, their first icons are requested before the caller's handler runs. Icon requests meet in
 * iconsUnderWay_, which maps an address to the list of handlers waiting for it; the first caller
 * starts the download and later ones just join the list. When the download ends, takeWaiters
 * removes the entry and empties the list, and the handlers are then called.
 */
#include "classes/flights/products/IncrementServiceDataCenter.h"

#include <utility>

#include "classes/common/SharedInstance.h"

namespace {
SharedInstance<IncrementServiceDataCenter> offerCentre;
}

IncrementServiceDataCenter::IncrementServiceDataCenter()
    : currentEngine_(IncrementServiceEngine::initWithDefaultSetting()) {}

std::shared_ptr<IncrementServiceDataCenter> IncrementServiceDataCenter::sharedInstance() { return offerCentre.get(); }

void IncrementServiceDataCenter::getIncrementService_DataCenter(const Params& fields,
                                                                std::function<void(const IncrementOffers&)> success,
                                                                ErrorHandler error) {
    sharedInstance()->currentEngine()->getIncrementService(
        fields,
        [success](const IncrementOffers& offers) {
            // The offers are shared records, so a picture that lands later appears in the same
            // objects that success receives.
            fetchIcons(offers); // on the side: the screen shows the offers before their icons
            if (success) success(offers);
        },
        std::move(error));
}

void IncrementServiceDataCenter::proIncrement_DataCenter(const Params& fields, JsonHandler success, ErrorHandler error) {
    sharedInstance()->currentEngine()->proIncrement(fields, std::move(success), std::move(error));
}

void IncrementServiceDataCenter::getPersonInfo_DataCenter(const Params& fields, JsonHandler success, ErrorHandler error) {
    sharedInstance()->currentEngine()->getPersonInfo(fields, std::move(success), std::move(error));
}

void IncrementServiceDataCenter::getImageFromUrl_DataCenter(const std::string& url,
                                                            std::function<void(const foundation::Image&)> success,
                                                            ErrorHandler error) {
    auto centre = sharedInstance();
    // Looking up a new address inserts a null pointer, so null here means that no download is
    // running. The reference lets the next lines fill that map entry in place.
    auto& under = centre->iconsUnderWay_[url];
    const bool started = under != nullptr;
    if (!started) under = std::make_shared<std::vector<IconWaiter>>();
    // The handlers join the list before the download starts, so even an answer that came during
    // the call below would find them.
    under->push_back({std::move(success), std::move(error)});
    if (started) return;
    // The waiters travel with the download, so each gets its answer even if the centre is gone.
    std::weak_ptr<IncrementServiceDataCenter> weak = centre;
    // Both lambdas copy the shared pointer to the list, because the map entry that `under` refers
    // to may be erased before they finish.
    centre->currentEngine()->getImageFromUrl(
        url,
        [weak, url, waiters = under](const foundation::Image& image) {
            for (auto& w : takeWaiters(weak, url, waiters))
                if (w.success) w.success(image);
        },
        [weak, url, waiters = under](const std::string& text) {
            for (auto& w : takeWaiters(weak, url, waiters))
                if (w.error) w.error(text);
        });
}

// Empties the list before any handler runs. A handler that asks for the same address again
// therefore starts a new download instead of joining one that has already ended.
std::vector<IncrementServiceDataCenter::IconWaiter> IncrementServiceDataCenter::takeWaiters(
    const std::weak_ptr<IncrementServiceDataCenter>& weak, const std::string& url, const IconWaiters& waiters) {
    if (auto centre = weak.lock()) {
        auto at = centre->iconsUnderWay_.find(url);
        // The pointers are compared because the address alone could match a newer download; that
        // entry has to stay for its own waiters.
        if (at != centre->iconsUnderWay_.end() && at->second == waiters) centre->iconsUnderWay_.erase(at);
    }
    // The shared list is left empty, so a second call for the same download would get no handlers
    // and nobody would be answered twice.
    return std::exchange(*waiters, {});
}

void IncrementServiceDataCenter::fetchIcons(const IncrementOffers& offers) {
    // Only the addresses of the offers the first screen can show are fetched ahead (a landed
    // picture still goes to every offer naming it); the other rows fetch theirs as they appear.
    std::map<std::string, std::vector<std::weak_ptr<IncrementService>>> byAddress;
    std::size_t walked = 0;
    for (const auto& person : offers.persons)
        for (const auto& ticket : person.personTickets)
            for (const auto& offer : ticket.incrementServices) {
                if (!offer || offer->serviceIcon.empty()) continue;
                // The count is of offers with an icon address, not of distinct addresses. If the
                // first 16 share one address, a single download starts; a 17th offer with a new
                // address is left out, while one with the shared address still joins it.
                if (walked++ < kIconsAhead) byAddress[offer->serviceIcon].push_back(offer);
                else if (auto named = byAddress.find(offer->serviceIcon); named != byAddress.end())
                    named->second.push_back(offer);
            }
    for (auto& [url, named] : byAddress)
        getImageFromUrl_DataCenter(
            url,
            [named = std::move(named)](const foundation::Image& image) {
                // One copy of the picture is made and shared by the offers of this address. Offers
                // released in the meantime are skipped.
                auto shared = std::make_shared<const foundation::Image>(image);
                for (const auto& weak : named)
                    if (auto offer = weak.lock()) offer->incrementIcon = shared;
            },
            {}); // a failed icon leaves its offers without one
}
