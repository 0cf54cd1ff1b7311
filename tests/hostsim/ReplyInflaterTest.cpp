// Replies inflated on purpose: each way on JSON and on pages, the sizes aimed at, and through
// the host: only the endpoint named, enciphered messages inflated inside, enciphered texts kept.
#include <gtest/gtest.h>
#include <httplib.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hostsim/FakeHost.h"
#include "hostsim/ReplyInflater.h"
#include "hostsim/protocol/HostCipher.h"

using hostsim::InflateMode;
using hostsim::Inflation;

namespace {
Inflation way(InflateMode mode, std::size_t factor, std::size_t depth = 0) {
    Inflation how;
    how.mode = mode;
    how.factor = factor;
    how.listDepth = depth;
    return how;
}

nlohmann::ordered_json ordered(const std::string& text) { return nlohmann::ordered_json::parse(text); }

std::string bodyOf(const hostsim::FakeHost& host, const char* target) {
    httplib::Client client("127.0.0.1", host.port());
    auto res = client.Get(target);
    return res ? res->body : std::string("(no reply)");
}

// A request log in a file of its own, read once the host has stopped.
struct RequestLog {
    std::string path = "/tmp/inflater-log-XXXXXX";
    RequestLog() {
        const int fd = mkstemp(path.data());
        if (fd >= 0) close(fd);
    }
    ~RequestLog() { std::remove(path.c_str()); }
    std::string text() const {
        std::ifstream in(path);
        std::stringstream lines;
        lines << in.rdbuf();
        return lines.str();
    }
    // The text without the bare parse's time that ends an inflated JSON reply's line, which no
    // two runs share.
    std::string textUntimed() const {
        return std::regex_replace(text(), std::regex("(\t[01])\t[0-9]+\n"), "$1\n");
    }
};
} // namespace

TEST(ReplyInflater, InflatesJsonEachWay) {
    struct Case {
        const char* in;
        Inflation how;
        const char* out;
    } cases[] = {
        // The outermost lists repeated, a list inside one of them as it was.
        {R"({"a":[1,{"b":[2]}],"t":"x y"})", way(InflateMode::Copies, 2),
         R"({"a":[1,{"b":[2]},1,{"b":[2]}],"t":"x y"})"},
        // Each depth on its own: the lists inside items (a route's mentions), and deeper.
        {R"([[1],[2]])", way(InflateMode::Copies, 2, 1), R"([[1,1],[2,2]])"},
        {R"({"r":[{"m":["a"],"n":[]},{"m":[[3]]}]})", way(InflateMode::Copies, 2, 1),
         R"({"r":[{"m":["a","a"],"n":[]},{"m":[[3],[3]]}]})"},
        {R"([[[1],2]])", way(InflateMode::Copies, 2, 2), R"([[[1,1],2]])"},
        // Each copy's numbers changed: numbers, and the last digits of texts (codes, dates).
        {R"({"l":[{"no":"A60000007","n":5,"p":1.5,"d":"2026-12-09"}]})", way(InflateMode::Numbers, 3),
         R"({"l":[{"no":"A60000007","n":5,"p":1.5,"d":"2026-12-09"},{"no":"A60000008","n":6,"p":2.5,"d":"2026-12-10"},)"
         R"({"no":"A60000009","n":7,"p":3.5,"d":"2026-12-11"}]})"},
        {R"({"l":["99"]})", way(InflateMode::Numbers, 2), R"({"l":["99","100"]})"},
        // Texts a person reads repeated; codes the client looks up left.
        {R"({"name":"张晓岚","code":"PEK","s":"a b","l":["上海"]})", way(InflateMode::Texts, 2),
         R"({"name":"张晓岚张晓岚","code":"PEK","s":"a ba b","l":["上海上海"]})"},
        {R"({"a":{},"l":[{}]})", way(InflateMode::Keys, 2),
         R"({"a":{"inflated00000":"x","inflated00001":"x"},"l":[{"inflated00000":"x","inflated00001":"x"}],)"
         R"("inflated00000":"x","inflated00001":"x"})"},
        {R"({"a":[]})", way(InflateMode::Copies, 3), R"({"a":[]})"},
        // Maps keyed by codes and names grow; in each copy the record, the hot key, the route and
        // its mentions name that copy's cities, so they still meet. A map inside one grows with it.
        {R"([{"domestic":{"PEK":"Beijing 北京 BJ PEK GN CN","SHA":"Shanghai 上海 SH SHA GN CN"},)"
         R"("international":{"日韩":{"TYO":"Tokyo 东京 DJ TYO GJ JP"}},"domesticHotCitys":{"PEK":"1"}},)"
         R"({"name":"Lanyu Airlines","enabled":"true","flights":{"北京":{"domestic":["上海"],"international":{"日韩":["东京"]}},)"
         R"("上海":{"domestic":["北京"]},"东京":{"domestic":["北京"]},"END":{"domestic":[]}}}])",
         way(InflateMode::Maps, 2),
         R"([{"domestic":{"PEK":"Beijing 北京 BJ PEK GN CN","SHA":"Shanghai 上海 SH SHA GN CN",)"
         R"("PEK00001":"Beijing 北京00001 BJ PEK00001 GN CN","SHA00001":"Shanghai 上海00001 SH SHA00001 GN CN"},)"
         R"("international":{"日韩":{"TYO":"Tokyo 东京 DJ TYO GJ JP"},"日韩00001":{"TYO00001":"Tokyo 东京00001 DJ TYO00001 GJ JP"}},)"
         R"("domesticHotCitys":{"PEK":"1","PEK00001":"1"}},)"
         R"({"name":"Lanyu Airlines","enabled":"true","flights":{"北京":{"domestic":["上海"],"international":{"日韩":["东京"]}},)"
         R"("上海":{"domestic":["北京"]},"东京":{"domestic":["北京"]},"END":{"domestic":[]},)"
         R"("北京00001":{"domestic":["上海00001"],"international":{"日韩00001":["东京00001"]}},)"
         R"("上海00001":{"domestic":["北京00001"]},"东京00001":{"domestic":["北京00001"]},"END00001":{"domestic":[]}}}])"},
        // Field names, upper-case ones too, are no map's keys: nothing grows.
        {R"({"head":{"RESULT":"0","ERRMSG":""},"o":{"INFORM_TYPE":1},"l":[{"cityCode":"PEK","name":"北京"}]})",
         way(InflateMode::Maps, 3), R"({"head":{"RESULT":"0","ERRMSG":""},"o":{"INFORM_TYPE":1},"l":[{"cityCode":"PEK","name":"北京"}]})"},
        // Copies alike but for their extremes: counts and texts kept, an entry with no number given one.
        {R"({"l":[{"id":5,"seatCount":2,"p":1.5,"s":"A1","g":[7]}],"total":9})", way(InflateMode::Extremes, 2),
         R"({"l":[{"id":5,"seatCount":2,"p":1.5,"s":"A1","g":[7]},)"
         R"({"id":-9007199254740993,"seatCount":2,"p":9007199254740993,"s":"A1","g":[-9223372036854775808]}],"total":9})"},
        {R"({"l":[{"cityName":"北京"}]})", way(InflateMode::Extremes, 3),
         R"({"l":[{"cityName":"北京"},{"cityName":"北京","inflatedNumber":-9007199254740993},)"
         R"({"cityName":"北京","inflatedNumber":-9007199254740994}]})"},
        // Each copy its own values in their form: digits grow, dates and times stay valid, codes
        // keep their letters, amounts stay numbers, keys of a map keyed by data change too;
        // flags, kinds and addresses stay.
        {R"({"l":[{"no":"LY1301","d":"2026-12-31","dt":"2026-12-15 10:00","cd":"20261215","t":"23:59","c":"PEK","n":"张晓岚",)"
         R"("p":1280,"f":-2.5,"a":"1280.00","seats":{"12A":"7812345678"},"flag":"Y","status":"PAID","pic":"http://h/1.png"}]})",
         way(InflateMode::Distinct, 2),
         R"({"l":[{"no":"LY1301","d":"2026-12-31","dt":"2026-12-15 10:00","cd":"20261215","t":"23:59","c":"PEK","n":"张晓岚",)"
         R"("p":1280,"f":-2.5,"a":"1280.00","seats":{"12A":"7812345678"},"flag":"Y","status":"PAID","pic":"http://h/1.png"},)"
         R"({"no":"LY1000011301","d":"2027-01-01","dt":"2026-12-16 10:00","cd":"20261216","t":"23:59","c":"PEKAAAB","n":"张晓岚00001",)"
         R"("p":1000011280,"f":-1000012.5,"a":"1000011280.00","seats":{"10000112A":"1000017812345678"},"flag":"Y","status":"PAID",)"
         R"("pic":"http://h/1.png"}]})"},
        // A copy names the reply's own table by its keys, so that it still finds its record there.
        {R"({"cities":{"PEK":"北京"},"l":[{"from":"PEK","to":"SHA"}]})", way(InflateMode::Distinct, 2),
         R"({"cities":{"PEK":"北京"},"l":[{"from":"PEK","to":"SHA"},{"from":"PEK","to":"SHAAAAB"}]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        auto out = hostsim::inflateJson(c.in, c.how);
        ASSERT_TRUE(out);
        EXPECT_EQ(ordered(*out), ordered(c.out));
    }
    // Texts given to keep (enciphered ones) stay, in every way.
    const std::unordered_set<std::string> keep{"密 文", "X12"};
    EXPECT_EQ(ordered(*hostsim::inflateJson(R"({"k":"密 文","m":"明 文"})", way(InflateMode::Texts, 2), keep)),
              ordered(R"({"k":"密 文","m":"明 文明 文"})"));
    EXPECT_EQ(ordered(*hostsim::inflateJson(R"({"l":["X12","X12"]})", way(InflateMode::Numbers, 2), keep)),
              ordered(R"({"l":["X12","X12","X12","X12"]})"));
    // No JSON object or list: nothing to inflate.
    for (const char* body : {"", "12", "\"text\"", "<html></html>", "eyJhIjpbMV19"})
        EXPECT_FALSE(hostsim::inflateJson(body, way(InflateMode::Copies, 2))) << body;
}

namespace {
// The values of a JSON text, keys but field names among them, as text.
void valuesOf(const nlohmann::json& v, const std::set<std::string>& fieldNames, std::multiset<std::string>& out) {
    if (v.is_object()) {
        for (const auto& [key, value] : v.items()) {
            if (!fieldNames.count(key)) out.insert("key " + key);
            valuesOf(value, fieldNames, out);
        }
    } else if (v.is_array()) {
        for (const auto& item : v) valuesOf(item, fieldNames, out);
    } else if (!v.is_string()) {
        out.insert(v.dump());
    } else {
        // A flag ("Y") and a time of day stay; a date moves on by c days, so that a copy's can be
        // another record's (a valid date has too few values to be every copy's own).
        static const std::regex dateOrTime("[0-9]{4}-?[0-9]{2}-?[0-9]{2}|[0-9]{2}:[0-9]{2}");
        const std::string& text = v.get_ref<const std::string&>();
        if (text.size() > 1 && !std::regex_match(text, dateOrTime)) out.insert(v.dump());
    }
}

// Walks `plain` and `inflated` side by side down to the lists repeated at `depth`: each copy of
// such a list's items shares no value with another copy, and the first copy is the items made.
void expectCopiesDistinct(const nlohmann::json& plain, const nlohmann::json& inflated, std::size_t depth,
                          std::size_t factor, const std::set<std::string>& fieldNames, std::size_t& lists) {
    if (plain.is_object()) {
        for (const auto& [key, value] : plain.items()) expectCopiesDistinct(value, inflated.at(key), depth, factor, fieldNames, lists);
    } else if (plain.is_array() && depth > 0) {
        ASSERT_EQ(inflated.size(), plain.size());
        for (std::size_t i = 0; i < plain.size(); ++i) expectCopiesDistinct(plain[i], inflated[i], depth - 1, factor, fieldNames, lists);
    } else if (plain.is_array() && !plain.empty()) {
        ++lists;
        const std::size_t n = plain.size();
        ASSERT_EQ(inflated.size(), n * factor);
        std::map<std::string, std::size_t> copyOf; // each value, by the copy that holds it
        for (std::size_t c = 0; c < factor; ++c) {
            std::multiset<std::string> values;
            for (std::size_t i = 0; i < n; ++i) {
                if (c == 0) {
                    EXPECT_EQ(inflated[i], plain[i]);
                }
                valuesOf(inflated[c * n + i], fieldNames, values);
            }
            for (const auto& v : values) {
                auto [at, fresh] = copyOf.emplace(v, c);
                EXPECT_TRUE(fresh || at->second == c) << v << " in copies " << at->second << " and " << c;
            }
        }
    }
}
} // namespace

// Every copy its own: no text, number or key a copy holds is another copy's, at every depth of
// lists, the first copy as the route made it.
TEST(ReplyInflater, DistinctCopiesShareNoValue) {
    const std::string orders = R"({"orders":[)"
        R"({"orderNo":"B20260001","amount":1280,"paid":"1280.00","date":"2026-12-15","at":"10:00","from":"PEK",)"
        R"("passengers":[{"name":"张晓岚","card":"G12345678","birth":"19900101"},{"name":"王五","card":"G12345679","birth":"19900102"}],)"
        R"("flights":[{"no":"LY1301","cabin":"Y","fare":980.5,"seats":{"12A":{"ticket":"7812345678901"}},"stops":[["SHA",45]]}]},)"
        R"({"orderNo":"B20260002","amount":2,"paid":"2.00","date":"2026-12-16","at":"23:59","from":"CAN",)"
        R"("passengers":[{"name":"Li Lei","card":"E1","birth":"20000229"}],)"
        R"("flights":[{"no":"LY1302","cabin":"F","fare":-3,"seats":{"1C":{"ticket":"7812345678902"}},"stops":[]}]}]})";
    const std::set<std::string> fieldNames{"orders", "orderNo", "amount", "paid", "date", "at", "from", "passengers", "name",
                                           "card", "birth", "flights", "no", "cabin", "fare", "seats", "ticket", "stops"};
    struct Case {
        std::size_t depth;
        std::size_t lists; // repeated at that depth
    } cases[] = {{0, 1}, {1, 4}, {2, 1}};
    for (const auto& c : cases)
        for (std::size_t factor : {2, 12, 120}) {
            SCOPED_TRACE("depth " + std::to_string(c.depth) + ", factor " + std::to_string(factor));
            const auto out = hostsim::inflateJson(orders, way(InflateMode::Distinct, factor, c.depth));
            ASSERT_TRUE(out);
            std::size_t lists = 0;
            expectCopiesDistinct(nlohmann::json::parse(orders), nlohmann::json::parse(*out), c.depth, factor, fieldNames, lists);
            EXPECT_EQ(lists, c.lists);
        }
}

TEST(ReplyInflater, ExtremesAreDistinctAndInRange) {
    constexpr std::size_t kCopies = 300;
    const auto out = nlohmann::json::parse(
        *hostsim::inflateJson(R"([{"a":1,"b":2,"c":3,"d":4,"e":5,"f":6}])", way(InflateMode::Extremes, kCopies)));
    ASSERT_EQ(out.size(), kCopies);
    constexpr std::int64_t k53 = std::int64_t{1} << 53;
    const std::pair<const char*, std::function<bool(const nlohmann::json&)>> ranges[] = {
        {"a", [](const nlohmann::json& v) { return v.is_number_integer() && v.get<std::int64_t>() < -k53; }},
        {"b", [](const nlohmann::json& v) { return v.is_number_integer() && v.get<std::int64_t>() > k53; }},
        {"c", [](const nlohmann::json& v) {
             return v.is_number_integer() && !v.is_number_unsigned() &&
                    v.get<std::int64_t>() < std::numeric_limits<std::int64_t>::min() + 1000;
         }},
        {"d", [](const nlohmann::json& v) {
             return v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t{1} << 63;
         }},
        {"e", [](const nlohmann::json& v) {
             return v.is_number_unsigned() && v.get<std::uint64_t>() > std::numeric_limits<std::uint64_t>::max() - 1000;
         }},
        {"f", [](const nlohmann::json& v) { return v.is_number_float() && v.get<double>() != std::floor(v.get<double>()); }},
    };
    for (const auto& [name, inRange] : ranges) {
        SCOPED_TRACE(name);
        std::set<std::string> seen;
        for (std::size_t c = 1; c < kCopies; ++c) {
            const auto& v = out[c][name];
            EXPECT_TRUE(inRange(v)) << v.dump();
            EXPECT_TRUE(seen.insert(v.dump()).second) << v.dump();
        }
    }
}

TEST(ReplyInflater, InflatesPagesEachWay) {
    const std::string page = R"(<html><head><script>var a = "<b>";</script></head><body><p id="x">第1页</p><br/></body></html>)";
    struct Case {
        Inflation how;
        const char* out;
    } cases[] = {
        {way(InflateMode::Copies, 2),
         R"(<html><head><script>var a = "<b>";</script></head><body><p id="x">第1页</p><br/><p id="x">第1页</p><br/></body></html>)"},
        {way(InflateMode::Numbers, 2),
         R"(<html><head><script>var a = "<b>";</script></head><body><p id="x">第1页</p><br/><p id="x">第2页</p><br/></body></html>)"},
        {way(InflateMode::Distinct, 2),
         R"(<html><head><script>var a = "<b>";</script></head><body><p id="x">第1页</p><br/><p id="x">第1000011页</p><br/></body></html>)"},
        // A script is code: left as it is.
        {way(InflateMode::Texts, 2),
         R"(<html><head><script>var a = "<b>";</script></head><body><p id="x">第1页第1页</p><br/></body></html>)"},
        {way(InflateMode::Keys, 1),
         R"(<html data-inflated00000="x"><head data-inflated00000="x"><script data-inflated00000="x">var a = "<b>";</script></head>)"
         R"(<body data-inflated00000="x"><p id="x" data-inflated00000="x">第1页</p><br data-inflated00000="x"/></body></html>)"},
    };
    for (const auto& c : cases) EXPECT_EQ(hostsim::inflateHtml(page, c.how), c.out);
}

TEST(ReplyInflater, ChoosesTheFactorForTheSizeAimedAt) {
    const std::string reply =
        R"({"list":[{"name":"张晓岚","no":"A60000007","seats":[1,2,3]},{"name":"王五","no":"A60000008","seats":[]}]})";
    const std::string page = "<html><body><p>蓝屿大酒店 398</p></body></html>";
    for (InflateMode mode : {InflateMode::Copies, InflateMode::Numbers, InflateMode::Texts, InflateMode::Keys, InflateMode::Distinct})
        for (std::size_t target : {std::size_t{64} << 10, std::size_t{256} << 10}) {
            SCOPED_TRACE(static_cast<int>(mode) * 10000000 + static_cast<int>(target));
            Inflation how = way(mode, 1);
            how.targetBytes = target;
            const std::size_t json = hostsim::inflateJson(reply, how)->size();
            const std::size_t html = hostsim::inflateHtml(page, how).size();
            for (std::size_t size : {json, html}) {
                EXPECT_GT(size, target * 9 / 10);
                EXPECT_LT(size, target * 11 / 10);
                // Each distinct copy adds the same bytes, so the size asked is not passed.
                if (mode == InflateMode::Distinct) {
                    EXPECT_LE(size, target);
                }
            }
        }
    // A reply with nothing to grow stays; one that would need more than the most factor gets it.
    Inflation how = way(InflateMode::Copies, 1);
    how.targetBytes = 1 << 20;
    EXPECT_EQ(*hostsim::inflateJson(R"({"a":1})", how), R"({"a":1})");
    how.mode = InflateMode::Keys;
    how.targetBytes = 4 << 20;
    const std::string most = *hostsim::inflateJson(R"({})", how);
    std::size_t keys = 0;
    for (std::size_t at = most.find("\"inflated"); at != std::string::npos; at = most.find("\"inflated", at + 1)) ++keys;
    EXPECT_EQ(keys, Inflation::kMostFactor);
}

TEST(ReplyInflater, HostInflatesOnlyTheEndpointNamedAndKeepsEnciphered) {
    const hostsim::HostCipher cipher({"123456789012345678901234", "abcdefghijklmnopqrstuvwx", "12345678"});
    hostsim::FakeHost host;
    // A whole message enciphered, holding an enciphered field; and a plain page of another route.
    host.route("GET", "svc.do?action=list", [&](const hostsim::Request&) {
        nlohmann::ordered_json message{{"list", {{{"name", "张晓岚"}, {"card", cipher.encryptField("G12 345")}}}}};
        return hostsim::Reply::text(200, cipher.encryptMessage(message.dump(), "reply"));
    });
    host.route("GET", "svc.do", [](const hostsim::Request&) { return hostsim::Reply::json({{"l", {1, 2}}}); });
    RequestLog log;
    host.logRequestsTo(log.path);
    host.start();
    auto get = [&](const char* target) { return bodyOf(host, target); };
    const std::string plain = get("/svc.do?action=list");
    Inflation how = way(InflateMode::Texts, 3);
    how.endpoints = {"/svc.do?action=list"};
    host.setInflation(how);
    const std::string inflated = get("/svc.do?action=list");
    EXPECT_EQ(get("/svc.do"), R"({"l":[1,2]})");
    host.setInflation(std::nullopt);
    host.stop();

    auto opened = [&](const std::string& body) { return nlohmann::json::parse(*cipher.decryptMessage(body, "reply")); };
    const auto before = opened(plain), after = opened(inflated);
    EXPECT_EQ(after["list"][0]["name"], "张晓岚张晓岚张晓岚");
    EXPECT_EQ(after["list"][0]["card"], before["list"][0]["card"]);  // still deciphers
    EXPECT_EQ(cipher.decryptField(after["list"][0]["card"]), "G12 345");

    // The enciphered message's lists count for its depths.
    EXPECT_EQ(log.text(), "#depths\t/svc.do?action=list\t1\n/svc.do?action=list\tGET\t200\t" +
                              std::to_string(plain.size()) + "\t" + std::to_string(plain.size()) + "\t0\n" +
                              "#inflating\t/svc.do?action=list\n" + "/svc.do?action=list\tGET\t200\t" +
                              std::to_string(plain.size()) + "\t" + std::to_string(inflated.size()) + "\t1\n" +
                              "#depths\t/svc.do\t1\n/svc.do\tGET\t200\t11\t11\t0\n" + "#inflating\t-\n");
}

TEST(ReplyInflater, HostInflatesEveryEndpointTogetherAndSaysTheirDepths) {
    hostsim::FakeHost host;
    // Offers with passengers and a seat map: two replies whose sizes the client multiplies.
    host.route("GET", "offers.do", [](const hostsim::Request&) { return hostsim::Reply::json({{"offers", {{{"p", {1}}}}}}); });
    host.route("GET", "seats.do", [](const hostsim::Request& r) {
        // A deeper reply later: its depths are said again.
        if (r.query.count("deep")) return hostsim::Reply::json({{"rows", nlohmann::json::array({{1, 2}})}});
        return hostsim::Reply::json({{"n", 1}});
    });
    RequestLog log;
    host.logRequestsTo(log.path);
    host.start();
    auto get = [&](const char* target) { return bodyOf(host, target); };
    Inflation how = way(InflateMode::Copies, 3);
    how.endpoints = {Inflation::kEveryEndpoint};
    host.setInflation(how);
    EXPECT_EQ(get("/offers.do"), R"({"offers":[{"p":[1]},{"p":[1]},{"p":[1]}]})");
    EXPECT_EQ(get("/seats.do"), R"({"n":1})");
    EXPECT_EQ(get("/seats.do?deep=1"), R"({"rows":[[1,2],[1,2],[1,2]]})");
    EXPECT_EQ(get("/seats.do"), R"({"n":1})");
    EXPECT_EQ(get("/none.do"), "no route for GET /none.do");
    host.stop();
    EXPECT_EQ(log.textUntimed(), "#inflating\t*\n"
                          "#depths\t/offers.do\t2\n/offers.do\tGET\t200\t22\t42\t1\n"
                          "#depths\t/seats.do\t0\n/seats.do\tGET\t200\t7\t7\t1\n"
                          "#depths\t/seats.do\t2\n/seats.do\tGET\t200\t16\t28\t1\n"
                          "/seats.do\tGET\t200\t7\t7\t1\n"
                          "-\tGET\t404\t25\t25\t0\n");
}

// The distinct way enciphers each copy's own field, under the key the route used, in a reply and
// in a message enciphered whole; the first copy keeps the route's own text.
TEST(ReplyInflater, HostEnciphersEachDistinctCopysOwnFields) {
    const hostsim::HostCipher cipher({"123456789012345678901234", "abcdefghijklmnopqrstuvwx", "12345678"});
    hostsim::FakeHost host;
    auto tickets = [&] {
        return nlohmann::ordered_json{{"tickets",
                                       {{{"name", "张晓岚"}, {"card", cipher.encryptField("G12345678")}, {"no", cipher.encryptField("7812345678901", "replyKey")}},
                                        {{"name", "王五"}, {"card", cipher.encryptField("G12345679")}, {"no", cipher.encryptField("7812345678902", "replyKey")}}}}};
    };
    host.route("GET", "plain.do", [&](const hostsim::Request&) { return hostsim::Reply::json(tickets()); });
    host.route("GET", "sealed.do", [&](const hostsim::Request&) {
        return hostsim::Reply::text(200, cipher.encryptMessage(tickets().dump(), "reply"));
    });
    host.start();
    constexpr std::size_t kCopies = 5;
    Inflation how = way(InflateMode::Distinct, kCopies);
    how.endpoints = {"/plain.do", "/sealed.do"};
    host.setInflation(how);
    const auto plainReply = nlohmann::json::parse(bodyOf(host, "/plain.do"));
    const auto sealedReply = nlohmann::json::parse(*cipher.decryptMessage(bodyOf(host, "/sealed.do"), "reply"));
    host.stop();

    const auto made = nlohmann::json::parse(tickets().dump());
    for (const auto* reply : {&plainReply, &sealedReply}) {
        const auto& list = (*reply)["tickets"];
        ASSERT_EQ(list.size(), 2 * kCopies);
        EXPECT_EQ(list[0], made["tickets"][0]); // the field cipher gives one text for one plain text
        EXPECT_EQ(list[1], made["tickets"][1]);
        std::set<std::string> cards, numbers, enciphered;
        for (const auto& t : list) {
            const auto card = cipher.decryptField(t["card"]);
            const auto no = cipher.decryptField(t["no"], "replyKey");
            ASSERT_TRUE(card && no) << t.dump();
            EXPECT_TRUE(cards.insert(*card).second) << *card;
            EXPECT_TRUE(numbers.insert(*no).second) << *no;
            EXPECT_TRUE(enciphered.insert(t["card"]).second && enciphered.insert(t["no"]).second);
        }
        EXPECT_TRUE(cards.count("G12345678") && cards.count("G100004" "12345679"));
        EXPECT_TRUE(numbers.count("1000017812345678901"));
    }
}

// The host scans replies and sealed messages for their depths of lists only for a request log.
TEST(ReplyInflater, HostScansDepthsOnlyForItsLog) {
    const hostsim::HostCipher cipher({"123456789012345678901234", "abcdefghijklmnopqrstuvwx", "12345678"});
    hostsim::FakeHost host;
    host.route("GET", "sealed.do", [&](const hostsim::Request&) {
        return hostsim::Reply::text(200, cipher.encryptMessage(R"({"l":[[1]]})", "reply"));
    });
    host.route("GET", "list.do", [](const hostsim::Request&) { return hostsim::Reply::json({{"l", {1, 2}}}); });
    host.start();
    Inflation how = way(InflateMode::Copies, 2);
    how.endpoints = {"/sealed.do"};
    auto play = [&] {
        for (const char* target : {"/sealed.do", "/list.do"}) EXPECT_NE(bodyOf(host, target), "(no reply)");
    };
    const std::uint64_t before = hostsim::listNestingScans();
    play();
    host.setInflation(how);
    play();
    EXPECT_EQ(hostsim::listNestingScans(), before) << "scanned with no log open";
    RequestLog log;
    host.logRequestsTo(log.path);
    play();
    host.stop();
    EXPECT_GE(hostsim::listNestingScans(), before + 3) << "each reply and sealed message scanned for the log";
    EXPECT_NE(log.text().find("#depths\t/sealed.do\t2\n"), std::string::npos) << log.text();
}

// Several endpoints named: their replies inflated together, with numbers changed alike in each,
// so that copy c of a ticket in one reply meets copy c in the other; the rest stay as made.
TEST(ReplyInflater, HostInflatesTheEndpointsItIsToldTogether) {
    hostsim::FakeHost host;
    host.route("GET", "offers.do", [](const hostsim::Request&) { return hostsim::Reply::json({{"p", {{{"id", "T7"}}}}}); });
    host.route("GET", "seats.do", [](const hostsim::Request&) { return hostsim::Reply::json({{"s", {{{"id", "T7"}}}}}); });
    host.route("GET", "home.do", [](const hostsim::Request&) { return hostsim::Reply::json({{"h", {1}}}); });
    RequestLog log;
    host.logRequestsTo(log.path);
    host.start();
    auto get = [&](const char* target) { return bodyOf(host, target); };
    Inflation how = way(InflateMode::Numbers, 2);
    how.endpoints = {"/offers.do", "/seats.do"};
    host.setInflation(how);
    EXPECT_EQ(get("/offers.do"), R"({"p":[{"id":"T7"},{"id":"T8"}]})");
    EXPECT_EQ(get("/seats.do"), R"({"s":[{"id":"T7"},{"id":"T8"}]})");
    EXPECT_EQ(get("/home.do"), R"({"h":[1]})");
    host.stop();
    EXPECT_EQ(log.textUntimed().substr(0, log.textUntimed().find('\n') + 1), "#inflating\t/offers.do\t/seats.do\n");
}

// The request log times a bare parse of each inflated JSON reply, beside what the client spends on
// the same bytes; a plain reply and a page carry no time.
TEST(ReplyInflater, LogTimesABareParseOfInflatedJson) {
    hostsim::FakeHost host;
    host.route("GET", "list.do", [](const hostsim::Request&) { return hostsim::Reply::json({{"l", {1, 2, 3}}}); });
    host.route("GET", "page.do", [](const hostsim::Request&) {
        return hostsim::Reply::text(200, "<html><body><p>1 2</p></body></html>", {{"Content-Type", "text/html"}});
    });
    RequestLog log;
    host.logRequestsTo(log.path);
    host.start();
    httplib::Client client("127.0.0.1", host.port());
    ASSERT_TRUE(client.Get("/list.do"));
    for (const char* key : {"/list.do", "/page.do"}) {
        Inflation how = way(InflateMode::Copies, 1000);
        how.endpoints = {key};
        host.setInflation(how);
        ASSERT_TRUE(client.Get(key));
    }
    host.stop();

    std::stringstream in(log.text());
    std::vector<std::vector<std::string>> lines;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("#")) continue;
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string f; std::getline(split, f, '\t');) fields.push_back(f);
        lines.push_back(fields);
    }
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), 6u) << "a plain reply";
    ASSERT_EQ(lines[1].size(), 7u) << "an inflated JSON reply";
    EXPECT_GT(std::stoull(lines[1][6]), 0u);
    EXPECT_EQ(lines[2].size(), 6u) << "an inflated page";
}
