/*
 * Answers the weather and food requests with small HTML fragments built from the request's fields.
 * Each handler first records the form under the mutex, then builds its reply outside it. The
 * handlers share ownership of the VoiceHost, so it outlives the caller's pointer while the routes
 * exist.
 */
#include "hostsim/protocol/VoiceRoutes.h"

#include "hostsim/FakeHost.h"
#include "hostsim/Request.h"

namespace hostsim {

namespace {
Reply html(const std::string& body) { return Reply::text(200, body, {{"Content-Type", "text/html; charset=utf-8"}}); }
} // namespace

void VoiceHost::sendNonUtf8Next() {
    std::lock_guard g(mutex_);
    nonUtf8Next_ = true;
}

std::map<std::string, std::string> VoiceHost::lastFields(const std::string& path) const {
    std::lock_guard g(mutex_);
    auto it = last_.find(path);
    // Returns a copy, so the result stays unchanged when the next request arrives.
    return it == last_.end() ? std::map<std::string, std::string>{} : it->second;
}

std::string VoiceHost::weatherHtml(const std::string& city) {
    return "<div class=\"weather\"><h4>" + city + "</h4><p>晴转多云 12℃~21℃ 东南风3级</p></div>";
}

std::string VoiceHost::foodHtml(const std::string& place) {
    return "<ul class=\"food\"><li>" + place + " 本帮菜馆 人均80元</li><li>" + place + " 小笼包 人均30元</li></ul>";
}

std::shared_ptr<VoiceHost> installVoice(FakeHost& host) {
    auto voice = std::make_shared<VoiceHost>();
    host.route(VoiceHost::kWeatherPath, [v = voice](const Request& r) {
        bool garbled = false;
        {
            std::lock_guard g(v->mutex_);
            v->last_[VoiceHost::kWeatherPath] = r.form;
            // Reads and clears the flag in one step under the lock, so exactly one weather request
            // gets the garbled body.
            std::swap(garbled, v->nonUtf8Next_);
        }
        // The four leading bytes can never occur in valid UTF-8.
        if (garbled) return Reply::text(200, std::string("\xC0\xC1\xFE\xFF weather", 10), {{"Content-Type", "text/html"}});
        return html(VoiceHost::weatherHtml(r.field("cityName")));
    });
    host.route(VoiceHost::kFoodPath, [v = voice](const Request& r) {
        {
            std::lock_guard g(v->mutex_);
            v->last_[VoiceHost::kFoodPath] = r.form;
        }
        std::string place = r.field("loc");
        // The place is "loc", else "city", else "附近", so the fragment never lacks a name.
        if (place.empty()) place = r.field("city");
        if (place.empty()) place = "附近";
        return html(VoiceHost::foodHtml(place));
    });
    return voice;
}

} // namespace hostsim
