/*
 * Serves the list of travel tips and the text of one tip from a shared state. Both routes build
 * their payload from the tips and pass it to answer, which sends it or a failure chosen by the
 * route's knob. The knobs are read on each request under the state's mutex and stay as set, so
 * whoever turns one while requests run should hold that mutex.
 */
#include "hostsim/protocol/TravelRoutes.h"

#include "hostsim/FakeHost.h"

namespace hostsim {

namespace {
Reply answer(TipAnswer how, const std::string& description, const char* key, const nlohmann::json& payload) {
    switch (how) {
    case TipAnswer::EmptyBody: return Reply::empty();
    case TipAnswer::NonJson: return Reply::nonJson();
    case TipAnswer::EmptyObject: return Reply::json(nlohmann::json::object());
    case TipAnswer::RefusedWithDescription: return Reply::json({{"ifSuccess", "N"}, {"description", description}});
    case TipAnswer::Refused: return Reply::json({{"ifSuccess", "N"}, {"description", ""}});
    // Puts an object where the client expects an array, under the same key and with "Y".
    case TipAnswer::ListAsObject: return Reply::json({{"ifSuccess", "Y"}, {key, {{"tipId", "1"}}}});
    case TipAnswer::Normal: break;
    }
    return Reply::json({{"ifSuccess", "Y"}, {key, payload}});
}
} // namespace

std::shared_ptr<TravelTipsState> installTravelTips(FakeHost& host, std::vector<TravelTip> tips) {
    auto state = std::make_shared<TravelTipsState>();
    state->tips = std::move(tips);
    host.route(kTipListPath, [state](const Request&) {
        std::lock_guard lock(state->mutex);
        nlohmann::json list = nlohmann::json::array();
        for (const auto& t : state->tips) list.push_back({{"tipId", t.tipId}, {"tipName", t.tipName}});
        return answer(state->listAnswer, state->description, "tipScheduleResponseBean", list)
            .withHeader("Etag", "200");
    });
    host.route(kTipShowPath, [state](const Request& r) {
        std::lock_guard lock(state->mutex);
        nlohmann::json contents = nlohmann::json::array();
        // An id that matches no tip leaves contents empty, and the answer is still "Y" with an
        // empty array.
        for (const auto& t : state->tips)
            if (t.tipId == r.field("tipId")) contents.push_back({{"tipContent", t.tipContent}});
        auto reply = answer(state->showAnswer, state->description, "tipScheduleShowResponseBean", contents)
                         .withHeader("Etag", "200");
        // The delay also applies to the failure answers, as it is added after answer has chosen
        // the body.
        return state->showDelay > 0 ? reply.withDelay(state->showDelay) : reply;
    });
    return state;
}

} // namespace hostsim
