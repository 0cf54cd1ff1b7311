/*
 * Answers airport guide lookups from one JSON document and serves the pages its links can point
 * to. For a data request, serve() runs a small reader that builds a key from the request's fields
 * and picks the table entry; withRoot then fills in the address the client used, and the result
 * goes into the envelope. Each handler owns a copy of the guide, so changes made to it after
 * installation have no effect. The service pages and their redirects are set up last, from the
 * guide's "redirects" list.
 */
#include "hostsim/protocol/AirportGuideRoutes.h"

#include <string>

#include "hostsim/FakeHost.h"

namespace hostsim {

namespace {
// The Host header carries the port the client connected to, which the replies' links need; the
// fallback has no port.
std::string guideHost(const Request& r) {
    const std::string host = r.header("Host");
    return host.empty() ? std::string("127.0.0.1") : host;
}

// Ends in "/", so paths are appended without a leading slash.
std::string guideRoot(const Request& r) { return "http://" + guideHost(r) + "/"; }

// The search resumes behind the inserted text, so a replacement that contains the mark is not
// replaced again. The mark must not be empty, or the loop would not end.
void replaceAll(std::string& text, const std::string& mark, const std::string& by) {
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size()))
        text.replace(at, mark.size(), by);
}

// Every "{root}" in the texts of a value becomes the host's root, every "{host}" its bare
// "host:port".
nlohmann::json withRoot(nlohmann::json value, const Request& r) {
    if (value.is_string()) {
        auto text = value.get<std::string>();
        replaceAll(text, "{root}", guideRoot(r));
        replaceAll(text, "{host}", guideHost(r));
        return text;
    }
    // Recurses into arrays and into the values of objects; keys stay as they are, and numbers,
    // booleans and null pass through unchanged.
    if (value.is_structured())
        for (auto& item : value) item = withRoot(item, r);
    return value;
}

// "CAN" and "T2" give "CAN/T2". The slash depends on the key so far being non-empty, so an empty
// first field leaves no leading slash: "" and "T2" give "T2".
std::string joined(const Request& r, std::initializer_list<const char*> fields) {
    std::string key;
    for (const char* f : fields) key += (key.empty() ? "" : "/") + r.field(f);
    return key;
}

// The table's entry for the key, or `none`.
nlohmann::json entry(const nlohmann::json& guide, const char* table, const std::string& key, nlohmann::json none) {
    auto t = guide.find(table);
    if (t == guide.end() || !t->is_object()) return none;
    auto e = t->find(key);
    return e == t->end() ? none : *e;
}

// The handler keeps `payload` as a bare pointer, so it must outlive the route, as the string
// literals passed below do.
void serve(FakeHost& host, const char* path, const char* payload, const nlohmann::json& guide,
           std::function<nlohmann::json(const nlohmann::json&, const Request&)> read) {
    host.route(path, [guide, payload, read](const Request& r) {
        return Reply::json({{"ifSuccess", "Y"}, {payload, withRoot(read(guide, r), r)}});
    });
}
} // namespace

void installAirportGuide(FakeHost& host, const nlohmann::json& guide) {
    // The answer for a key the guide lacks, so that the client still gets an array; the lambdas
    // below hold copies of it.
    const auto list = nlohmann::json::array();
    // Takes no field from the request: the whole table is the answer. value() throws unless the
    // guide is a JSON object, so even a guide without data has to be passed as {}.
    serve(host, kAirportListPath, "airportDic", guide, [](const nlohmann::json& g, const Request&) {
        return g.value("airports", nlohmann::json::object());
    });
    serve(host, kAirportTerminalPath, "terminalList", guide, [list](const nlohmann::json& g, const Request& r) {
        return entry(g, "terminals", r.field("airPortId"), list);
    });
    serve(host, kAirportAirLinePath, "innerAirLineList", guide, [list](const nlohmann::json& g, const Request& r) {
        return entry(g, "airlines", joined(r, {"airPortId", "terId"}), list);
    });
    serve(host, kAirportTrafficPath, "trafficList", guide, [list](const nlohmann::json& g, const Request& r) {
        return entry(g, "traffic", joined(r, {"airPortId", "terId"}), list);
    });
    serve(host, kAirportTrafficListPath, "trafficList", guide, [list](const nlohmann::json& g, const Request& r) {
        return entry(g, "lines", joined(r, {"airPortId", "terId", "trafficTypeId"}), list);
    });
    // A single line is an object, so an unknown id yields {} here and not the empty list.
    serve(host, kAirportTrafficDetailPath, "traffic", guide, [](const nlohmann::json& g, const Request& r) {
        return entry(g, "lineDetail", r.field("trafficId"), nlohmann::json::object());
    });
    serve(host, kAirportPhoneListPath, "phoneList", guide, [list](const nlohmann::json& g, const Request& r) {
        return entry(g, "phones", r.field("airPortId"), list);
    });
    serve(host, kAirportServicePath, "serviceList", guide, [list](const nlohmann::json& g, const Request& r) {
        return entry(g, "services", joined(r, {"airPortId", "terId", "serviceType"}), list);
    });
    serve(host, kAirportShopTypePath, "typeList", guide, [list](const nlohmann::json& g, const Request& r) {
        return entry(g, "shopTypes", joined(r, {"airPortId", "terId"}), list);
    });
    serve(host, kAirportShopListPath, "shopAndHotelList", guide, [list](const nlohmann::json& g, const Request& r) {
        return entry(g, "shops", joined(r, {"airPortId", "terId", "typeId"}), list);
    });
    // The detail is wrapped in an array of one. Null serves as the "not found" mark, which turns
    // into an empty array instead of [null].
    serve(host, kAirportShopDetailPath, "trafficDetail", guide, [list](const nlohmann::json& g, const Request& r) {
        auto detail = entry(g, "shopDetail", joined(r, {"type", "shopAndHotelId"}), nullptr);
        return detail.is_null() ? list : nlohmann::json::array({detail});
    });

    const auto redirects = guide.value("redirects", nlohmann::json::array());
    // An id listed under "redirects" is sent on, others get their page at once: with "77" listed,
    // detailId "77" leads to "airportguide/page/facility-77" under the host's root. Entries that
    // are not strings are skipped.
    host.route("GET", kAirportServiceDetailPath, [redirects](const Request& r) {
        const std::string id = r.field("detailId");
        for (const auto& moved : redirects)
            if (moved.is_string() && moved.get<std::string>() == id)
                return Reply::redirect(302, guideRoot(r) + kAirportPageFolder + "facility-" + id);
        return Reply::text(200, "<html><body>service " + id + "</body></html>", {{"Content-Type", "text/html"}});
    });
    // These replies are built once here, each page's path ending in the status it answers with.
    for (int status : {200, 400, 401, 404, 500})
        host.route("GET", std::string(kAirportPageFolder) + std::to_string(status),
                   Reply::text(status, "<html><body>" + std::to_string(status) + "</body></html>",
                               {{"Content-Type", "text/html"}}));
    // Gives each redirect above its target page. The same is_string test is used in both places,
    // so the handler sends nobody to a page that was not registered.
    for (const auto& moved : redirects)
        if (moved.is_string())
            host.route("GET", std::string(kAirportPageFolder) + "facility-" + moved.get<std::string>(),
                       Reply::text(200, "<html><body>facility</body></html>", {{"Content-Type", "text/html"}}));
}

} // namespace hostsim
