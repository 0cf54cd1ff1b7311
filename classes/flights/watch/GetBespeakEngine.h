#pragma once
// The four fare-watch requests on the main service's "flightBook" service: a page of the
// signed-in traveller's watches, add, change and delete. Plain form fields over the base
// parameters; every call goes to the network and nothing of a reply is kept by the tag cache
// (the watches carry phone numbers and e-mail addresses). A list reply is read into records
// here; add, change and delete replies are handed on for the caller to judge. Handlers run on
// the main thread, exactly one per request; the engine keeps nothing between requests.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "classes/common/BaseEngine.h"
#include "classes/flights/watch/Bespeak.h"

class GetBespeakEngine : public BaseEngine {
public:
    static constexpr const char* kListPath = "tovane3g/remote/wr/flightBook.wr?action=queryBookTickets";
    static constexpr const char* kAddPath = "tovane3g/remote/wr/flightBook.wr?action=addBookTickets";
    static constexpr const char* kUpdatePath = "tovane3g/remote/wr/flightBook.wr?action=updateBookTickets";
    static constexpr const char* kDeletePath = "tovane3g/remote/wr/flightBook.wr?action=delBookTickets";

    // The list's success gets the reply container (`tol`, `resList`); the others get the result
    // dictionary {"ResponeseData": the reply object}. Errors get the text to show.
    using ListHandler = std::function<void(std::shared_ptr<Bespeak>)>;
    using ReplyHandler = std::function<void(const nlohmann::json&)>;
    using ErrorHandler = std::function<void(const std::string&)>;

    static std::shared_ptr<GetBespeakEngine> initWithDefaultSetting() { return std::make_shared<GetBespeakEngine>(); }

    void getBespeakData(const Bespeak& arg, ListHandler success, ErrorHandler error);
    void addBespeakData(const Bespeak& watch, ReplyHandler success, ErrorHandler error);
    void updateBespeakData(const Bespeak& watch, ReplyHandler success, ErrorHandler error);
    void deleteBespeak(const std::string& bespeakId, ReplyHandler success, ErrorHandler error);

    // The fields add and change send for a watch (change adds "bookId").
    static Params watchFields(const Bespeak& watch);
    // A list reply body read into the container, or the text to show.
    static std::variant<std::shared_ptr<Bespeak>, std::string> readList(const std::optional<std::string>& body);
    static std::shared_ptr<Bespeak> watchOf(const nlohmann::json& entry);

private:
    void send(const char* path, Params fields, ReplyHandler success, ErrorHandler error);
};
