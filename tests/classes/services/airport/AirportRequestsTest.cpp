/*
 * Checks the airport guide below its screens: the fields that the services send, what they hand
 * back for good and bad replies, and how the records read JSON. RequestHost starts a fake host and
 * points the URL roots at it; ask starts one call, runs the main loop until a handler is called
 * and returns what it was given in a Heard. The later tests need no host and call the list, record
 * and address helpers directly. Language and AirPortPublicData are shared state, so the tests that
 * change them put them back.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "classes/common/InternationalUtil.h"
#include "classes/common/Url.h"
#include "classes/services/airport/AirPortHelpService.h"
#include "classes/services/airport/AirPortList.h"
#include "classes/services/airport/AirPortCompanyDetailData.h"
#include "classes/services/airport/AirPortCompanyModel.h"
#include "classes/services/airport/AirPortCompanyViewController.h"
#include "classes/services/airport/AirPortPageProbe.h"
#include "classes/services/airport/AirPortPhoneListModel.h"
#include "classes/services/airport/AirPortPhoneModel.h"
#include "classes/services/airport/AirPortPublicData.h"
#include "classes/services/airport/AirPortTrafficModel.h"
#include "classes/services/airport/MoreShopDetail.h"
#include "classes/services/airport/ServiceEngine.h"
#include "classes/services/airport/ShopingDetailList.h"
#include "classes/services/airport/ShoppingEngine.h"
#include "hostsim/FakeHost.h"
#include "hostsim/protocol/AirportGuideRoutes.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/SharedState.h"

namespace {

// A fake host with every root pointed at it.
struct RequestHost {
    // The host has to be started before the roots are set, because its port is read from the
    // running host.
    RequestHost() {
        host.start();
        Url::setAllRootsHost("127.0.0.1:" + std::to_string(host.port()));
    }
    // The roots are cleared as well, so that later tests do not send their requests to a port that
    // is no longer served.
    ~RequestHost() {
        host.stop();
        Url::setAllRootsHost("");
    }
    hostsim::FakeHost host;
};

// What one service call handed its caller.
struct Heard {
    // A payload that is JSON null is still a payload heard: the optional then holds a value, and
    // this differs from no payload at all.
    std::optional<nlohmann::json> payload;
    std::optional<std::string> error;
    // Either handler ends the wait. The test is on the optionals and not on their contents, so a
    // null payload or an empty error text also counts as an answer.
    bool done() const { return payload || error; }
};

// Takes any callable that accepts a success and a failure handler, so one helper serves services
// whose handler types differ.
template <class Call>
Heard ask(Call call) {
    Heard heard;
    call([&](const nlohmann::json& p) { heard.payload = p; }, [&](const std::string& e) { heard.error = e; });
    // The handlers refer to the local result, so the loop runs here until one has fired. If none
    // does within the limit of 10, the test fails and both parts come back empty.
    EXPECT_TRUE(foundation::RunLoop::main().runUntil([&] { return heard.done(); }, 10));
    return heard;
}

TEST(AirportRequests, FieldsOfTheRequests) {
    // The replies carry no more than a success mark, because this test looks at the requests and
    // not at what comes back.
    RequestHost r;
    r.host.route(hostsim::kAirportAirLinePath, [](const hostsim::Request&) { return hostsim::Reply::json({{"ifSuccess", "Y"}}); });
    r.host.route(hostsim::kAirportTrafficListPath, [](const hostsim::Request&) { return hostsim::Reply::json({{"ifSuccess", "Y"}}); });
    r.host.route(hostsim::kAirportTrafficDetailPath, [](const hostsim::Request&) { return hostsim::Reply::json({{"ifSuccess", "Y"}}); });
    r.host.route(hostsim::kAirportTrafficPath, [](const hostsim::Request&) { return hostsim::Reply::json({{"ifSuccess", "Y"}}); });
    AirPortHelpService service;
    using S = AirPortHelpService;
    ask([&](S::JsonHandler s, S::TextHandler e) { service.getAirPortCompanyListWithAirPortId("SHA", std::nullopt, s, e); });
    // Three missing values are sent as three empty fields, whereas the airline request above
    // leaves a missing terminal out altogether.
    ask([&](S::JsonHandler s, S::TextHandler e) { service.getTrafficWithAirPortId(std::nullopt, std::nullopt, std::nullopt, s, e); });
    ask([&](S::JsonHandler s, S::TextHandler e) { service.getTrafficDetailWithTrafficId("101", s, e); });
    ask([&](S::JsonHandler s, S::TextHandler e) { service.getTrafficListWithAirPortId("SHA", std::string(" null "), s, e); });

    auto airline = r.host.requestsTo(hostsim::kAirportAirLinePath);
    ASSERT_EQ(airline.size(), 1u);
    // The form is counted here because that tells an absent field from one sent empty.
    EXPECT_EQ(airline[0].form.count("terId"), 0u) << "no terminal, no field";
    EXPECT_EQ(airline[0].field("airPortId"), "SHA");
    EXPECT_EQ(airline[0].form.count("userId"), 0u) << "the user-less base fields";
    EXPECT_EQ(airline[0].field("channelId"), "-2");
    auto lines = r.host.requestsTo(hostsim::kAirportTrafficListPath);
    ASSERT_EQ(lines.size(), 1u);
    for (const char* f : {"airPortId", "terId", "trafficTypeId"}) {
        SCOPED_TRACE(f);
        // The count comes first, since an empty text alone would not show that the field was sent.
        ASSERT_EQ(lines[0].form.count(f), 1u);
        EXPECT_EQ(lines[0].field(f), "");
    }
    auto detail = r.host.requestsTo(hostsim::kAirportTrafficDetailPath);
    ASSERT_EQ(detail.size(), 1u);
    EXPECT_EQ(detail[0].field("isHtmlContent"), "0");
    EXPECT_EQ(detail[0].field("trafficId"), "101");
    auto types = r.host.requestsTo(hostsim::kAirportTrafficPath);
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0].field("terId"), " null ") << "the transport types' terminal goes as given";

    auto shared = AirPortPublicData::shareTance();
    // One record with an id, one without and one with the text "null" give "T1", "" and "". Each
    // record keeps its place, so a place in this list still matches the same terminal.
    shared->setAirPortCompany({{{"terId", "T1"}}, {{"terminalName", "T2"}}, {{"terId", "null"}}});
    EXPECT_EQ(shared->getTerIdArray(), (std::vector<std::string>{"T1", "", ""}));
    // A null company list, as left by an airport without terminals, must give an empty list of
    // ids.
    shared->setAirPortCompany(nullptr);
    EXPECT_TRUE(shared->getTerIdArray().empty());
    // The shared object is dropped so that the made-up terminals do not reach a later test.
    lanyu::testing::dropShared<AirPortPublicData>();
}

// The envelope and the bodies that cannot be read, for an ordinary request and the telephone
// list, which has its own rules.
TEST(AirportRequests, RepliesAsTheCallerHearsThem) {
    // For either service one of the two fields is set in each row and the other stays empty, so
    // the comparison also proves that the second handler was not called.
    struct Case {
        std::string name;
        hostsim::Reply reply;
        std::optional<nlohmann::json> terminals; // payload heard, or
        std::optional<std::string> terminalsError;
        std::optional<nlohmann::json> phones;
        std::optional<std::string> phonesError;
    };
    const std::string network = "网络连接异常,请稍后再试!";
    // The same one-record list is sent under both names below, to show that the two services treat
    // it differently.
    const auto one = nlohmann::json::array({{{"phoneDesc", "问讯"}, {"phoneNum", "1"}}});
    // The telephone list differs in two ways. A refusal that still carries at least one telephone
    // is handed on as a payload, while a refused terminal list is an error even when filled. An
    // empty object or unreadable body is reported as unreadable, and an array or a status 500 as a
    // network failure.
    const std::vector<Case> cases = {
        {"Y without payload", hostsim::Reply::json({{"ifSuccess", "Y"}}), nlohmann::json(), {}, nlohmann::json(), {}},
        {"N with description",
         hostsim::Reply::json({{"ifSuccess", "N"}, {"description", "机场不存在"}}), {}, "机场不存在", {}, "机场不存在"},
        {"N with one telephone",
         hostsim::Reply::json({{"ifSuccess", "N"}, {"description", "d"}, {"terminalList", one}, {"phoneList", one}}), {}, "d",
         one, {}},
        {"N with no telephone",
         hostsim::Reply::json({{"ifSuccess", "N"}, {"description", "d"}, {"phoneList", nlohmann::json::array()}}), {}, "d",
         {}, "d"},
        {"empty object", hostsim::Reply::text(200, "{}"), {}, network, {}, "解析失败"},
        {"empty body", hostsim::Reply::empty(), {}, network, {}, "解析失败"},
        {"not JSON", hostsim::Reply::nonJson(), {}, network, {}, "解析失败"},
        {"JSON but no object", hostsim::Reply::text(200, "[1,2]"), {}, network, {}, network},
        {"server error", hostsim::Reply::status(500), {}, network, {}, network},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each case keeps one case's routes from answering the next.
        RequestHost r;
        const auto reply = [c](const hostsim::Request&) { return c.reply; };
        r.host.route(hostsim::kAirportTerminalPath, reply);
        r.host.route(hostsim::kAirportPhoneListPath, reply);
        AirPortHelpService service;
        auto terminals = ask([&](auto s, auto e) { service.getAirPortCompanyWithAirPortId("SHA", s, e); });
        EXPECT_EQ(terminals.payload, c.terminals);
        EXPECT_EQ(terminals.error, c.terminalsError);
        auto phones = ask([&](auto s, auto e) { service.getAirPortPhoneWithAirPortId("SHA", s, e); });
        EXPECT_EQ(phones.payload, c.phones);
        EXPECT_EQ(phones.error, c.phonesError);
    }
}

// Some of the guide's wordings are the same in every language: the telephone list's unreadable
// reply, the facility and shop services' network message, the row titles of a line and of an
// airline, and the airline screen's title. The terminal list's message follows the language.
TEST(AirportRequests, TheGuidesOwnWordingsStayInEnglish) {
    // The language is set for the whole program, hence the change back to zh-Hans at the end.
    InternationalUtil::setUserlanguage("en");
    const std::string network = "网络连接异常,请稍后再试!";
    const std::string english = localized("trip_taxi_controller_BookTaxi_04005", network);
    // The lookup falls back to the Chinese text when it finds no entry. Without a real English
    // text the expected values would be equal, and the table could not show which message follows
    // the language.
    ASSERT_NE(english, network);
    struct Case {
        std::string name;
        hostsim::Reply reply;
        std::string terminals, phones, guide;
    };
    // Only the terminal column is English throughout. The telephone column changes from the fixed
    // text to the English one where the reply is JSON of the wrong kind or a server error.
    const Case cases[] = {
        {"empty body", hostsim::Reply::empty(), english, "解析失败", network},
        {"not JSON", hostsim::Reply::nonJson(), english, "解析失败", network},
        {"JSON but no object", hostsim::Reply::text(200, "[1,2]"), english, english, network},
        {"server error", hostsim::Reply::status(500), english, english, network},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RequestHost r;
        const auto reply = [c](const hostsim::Request&) { return c.reply; };
        for (const char* path : {hostsim::kAirportTerminalPath, hostsim::kAirportPhoneListPath, ServiceEngine::kServicePath,
                                 ShoppingEngine::kTypePath})
            r.host.route(path, reply);
        AirPortHelpService service;
        EXPECT_EQ(ask([&](auto s, auto e) { service.getAirPortCompanyWithAirPortId("SHA", s, e); }).error, c.terminals);
        EXPECT_EQ(ask([&](auto s, auto e) { service.getAirPortPhoneWithAirPortId("SHA", s, e); }).error, c.phones);
        // The engine is a temporary that is gone before ask begins to wait, so an answer that
        // comes later must not need the object that asked for it.
        EXPECT_EQ(ask([](auto s, auto e) { ServiceEngine().getServiceData_EngineWithServiceType("1", "SHA", "SHA1", s, e); }).error,
                  c.guide);
        EXPECT_EQ(ask([](auto s, auto e) { ShoppingEngine().getShopingData_EngineWithAirportId("SHA", "SHA1", s, e); }).error,
                  c.guide);
    }
    // These are read while the language is still English, which is what makes the Chinese texts a
    // result.
    EXPECT_EQ(AirPortTrafficModel::returnTitleArray(), (std::vector<std::string>{"起点站", "终点站", "停靠站", "首班车", "末班车"}));
    EXPECT_EQ(AirPortCompanyModel::getAirPortCompanyTitleArray(),
              (std::vector<std::string>{"公司代码", "服务电话", "值机柜台", "最近停靠口", "网址"}));
    EXPECT_EQ(std::make_shared<AirPortCompanyViewController>()->title(), "入驻航空公司");
    InternationalUtil::setUserlanguage("zh-Hans");
}

TEST(AirportList, GroupLetterAndTheAirportShown) {
    // Two names test characters with more than one reading: 重 in 重庆 must give C and not Z, and 厦
    // in 厦门 must give X and not S. Latin names give their first letter in upper case, and an empty
    // name gives no letter.
    const std::pair<std::string, std::string> letters[] = {
        {"长沙黄花机场", "C"}, {"重庆江北机场", "C"}, {"厦门高崎机场", "X"}, {"上海虹桥机场", "S"},
        {"北京首都机场", "B"}, {"hongkong", "H"},     {"Macau", "M"},         {"", ""},
    };
    for (const auto& [name, letter] : letters) EXPECT_EQ(AirPortList::getFirstNumberWithTitle(name), letter) << name;

    // The two Hongqiao records differ only in their id, which shows which one a search picks. S is
    // written first on purpose irrelevant to the result: the JSON object keeps its keys sorted, so
    // B is the first group.
    const nlohmann::json groups = {
        {"S", {{{"airPortName", "上海虹桥机场"}, {"airPortId", "1"}}, {{"airPortName", "上海虹桥机场"}, {"airPortId", "2"}}}},
        {"B", {{{"airPortName", "北京首都机场"}, {"airPortId", "3"}}}},
    };
    EXPECT_EQ(AirPortList::setSearchAirPortWithTitle("上海虹桥机场", groups)["airPortId"], "2") << "the last match";
    EXPECT_EQ(AirPortList::setSearchAirPortWithTitle("三亚凤凰机场", groups)["airPortId"], "3") << "first of group B";
    // With no groups there is no fallback either, and the caller gets a null record it must be
    // ready for.
    EXPECT_TRUE(AirPortList::setSearchAirPortWithTitle("x", nlohmann::json::object()).is_null());
    // Each field has a value of its own, so two fields swapped would change the joined text. The
    // key airPortCode fills the field airPortNameTcode.
    const auto record = AirPortList::initWithDic({{"airPortId", "9"}, {"airPortCode", "SHA"}, {"airPortName", "n"}, {"TCode", "T"}});
    EXPECT_EQ(record.airportId + record.airPortNameTcode + record.airPortName + record.TCode, "9SHAnT");
}

// The records read what the platform sends under its own (misspelt) keys, and the airline and
// telephone records turn missing, blank and "null" values into empty texts.
TEST(AirportRecords, ReadTheRepliesKeys) {
    // The expected order is code, telephone, counter, nearest gate and address. The telephone is
    // the text "null", the address is blank and the gate is missing, and all three become empty.
    const auto airline = AirPortCompanyModel::initWithDic({{"airLineCode", "LY"}, {"tel", "null"}, {"web", " "}, {"checkIn", "A1"}});
    EXPECT_EQ(AirPortCompanyDetailData::getNameArrayWithModel(airline), (std::vector<std::string>{"LY", "", "A1", "", ""}));
    // The "null" text is recognised in capitals too, and the numeric id 3 is turned into the text
    // "3".
    const auto phone = AirPortPhoneListModel::initWithPhoneDic({{"phoneDesc", "问讯"}, {"phoneNum", "NULL"}, {"phoneId", 3}});
    EXPECT_EQ(phone.phoneDesc + "|" + phone.phoneNum + "|" + phone.phoneId, "问讯||3");
    const auto light = AirPortPhoneModel::initWithDic({{"phoneDesc", "问讯"}, {"phoneNum", "null"}});
    EXPECT_EQ(light.phoneNum, "null") << "the lighter record takes values as they come";

    // The mark may come as text or as a number. Only "1" and 1 mean a hotel; "0", "yes" and a
    // missing key all give 0 without an error.
    const std::pair<nlohmann::json, int> kinds[] = {{"1", 1}, {"0", 0}, {nullptr, 0}, {"yes", 0}, {1, 1}};
    for (const auto& [ifHotel, expected] : kinds) {
        SCOPED_TRACE(ifHotel.dump());
        // The platform's key is the misspelt "posotion". The correctly spelt one is added with
        // another value, so reading the wrong key would show.
        nlohmann::json shop = {{"shopAndHotelid", "h1"}, {"posotion", "P8"}, {"position", "no"}};
        // A null in the table stands for a record without the key, not for a key whose value is
        // null.
        if (!ifHotel.is_null()) shop["ifHotel"] = ifHotel;
        const auto listed = ShopingDetailList::initWithDic(shop);
        EXPECT_EQ(listed.ifHotel, expected);
        EXPECT_EQ(listed.shopId, "h1");
        EXPECT_EQ(listed.address, "P8");
        EXPECT_EQ(MoreShopDetail::initWithDic(shop).ifHotel, expected);
    }
    // A null record must give empty fields and the mark 0, so a caller can show it without
    // checking first.
    const auto nothing = MoreShopDetail::initWithDic(nullptr);
    EXPECT_EQ(nothing.ifHotel, 0);
    EXPECT_EQ(nothing.position + nothing.time + nothing.tel, "");
}

// An address that has a scheme is left untouched, its query included. The colon before a port must
// not be taken for the end of a scheme, as the second case shows.
TEST(AirportRecords, AWebAddressGetsHttpOnlyWithoutAScheme) {
    const std::pair<std::string, std::string> cases[] = {
        {"www.airline.example", "http://www.airline.example"},
        {"127.0.0.1:8080/page", "http://127.0.0.1:8080/page"},
        {"http://www.airline.example", "http://www.airline.example"},
        {"https://www.airline.example/a?b=1", "https://www.airline.example/a?b=1"},
    };
    for (const auto& [given, opened] : cases) EXPECT_EQ(AirPortPageProbe::withScheme(given), opened) << given;
}

} // namespace
