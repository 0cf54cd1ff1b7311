// Replies inflated on purpose: each way on JSON and on pages, the sizes aimed at, and through
// the host: only the endpoint named, enciphered messages inflated inside, enciphered texts kept.
#include <gtest/gtest.h>
#include <httplib.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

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
        {R"([[1],[2]])", way(InflateMode::Copies, 2, 1), R"([[1,1],[2,2]])"},
        // Each copy's numbers changed: numbers, and the last digits of texts (codes, dates).
        {R"({"l":[{"no":"A60000007","n":5,"p":1.5,"d":"2026-12-09"}]})", way(InflateMode::Numbers, 3),
         R"({"l":[{"no":"A60000007","n":5,"p":1.5,"d":"2026-12-09"},{"no":"A60000008","n":6,"p":2.5,"d":"2026-12-10"},)"
         R"({"no":"A60000009","n":7,"p":3.5,"d":"2026-12-11"}]})"},
        {R"({"l":["99"]})", way(InflateMode::Numbers, 2), R"({"l":["99","00"]})"},
        // Texts a person reads repeated; codes the client looks up left.
        {R"({"name":"张晓岚","code":"PEK","s":"a b","l":["上海"]})", way(InflateMode::Texts, 2),
         R"({"name":"张晓岚张晓岚","code":"PEK","s":"a ba b","l":["上海上海"]})"},
        {R"({"a":{},"l":[{}]})", way(InflateMode::Keys, 2),
         R"({"a":{"inflated00000":"x","inflated00001":"x"},"l":[{"inflated00000":"x","inflated00001":"x"}],)"
         R"("inflated00000":"x","inflated00001":"x"})"},
        {R"({"a":[]})", way(InflateMode::Copies, 3), R"({"a":[]})"},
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
    for (InflateMode mode : {InflateMode::Copies, InflateMode::Numbers, InflateMode::Texts, InflateMode::Keys})
        for (std::size_t target : {std::size_t{64} << 10, std::size_t{256} << 10}) {
            SCOPED_TRACE(static_cast<int>(mode) * 10000000 + static_cast<int>(target));
            Inflation how = way(mode, 1);
            how.targetBytes = target;
            const std::size_t json = hostsim::inflateJson(reply, how)->size();
            const std::size_t html = hostsim::inflateHtml(page, how).size();
            for (std::size_t size : {json, html}) {
                EXPECT_GT(size, target * 9 / 10);
                EXPECT_LT(size, target * 11 / 10);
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
    char logPath[] = "/tmp/inflater-log-XXXXXX";
    const int fd = mkstemp(logPath);
    ASSERT_GE(fd, 0);
    close(fd);
    host.logRequestsTo(logPath);
    host.start();
    httplib::Client client("127.0.0.1", host.port());

    auto get = [&](const char* target) {
        auto res = client.Get(target);
        return res ? res->body : std::string("(no reply)");
    };
    const std::string plain = get("/svc.do?action=list");
    Inflation how = way(InflateMode::Texts, 3);
    how.endpoint = "/svc.do?action=list";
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

    std::ifstream in(logPath);
    std::stringstream lines;
    lines << in.rdbuf();
    std::remove(logPath);
    EXPECT_EQ(lines.str(), "/svc.do?action=list\tGET\t200\t" + std::to_string(plain.size()) + "\t" +
                               std::to_string(plain.size()) + "\t0\n" + "#inflating\t/svc.do?action=list\n" +
                               "/svc.do?action=list\tGET\t200\t" + std::to_string(plain.size()) + "\t" +
                               std::to_string(inflated.size()) + "\t1\n" + "/svc.do\tGET\t200\t11\t11\t0\n" +
                               "#inflating\t-\n");
}
