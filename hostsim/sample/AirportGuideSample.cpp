/*
 * Builds one JSON document holding a small, fixed airport guide and hands it to
 * installAirportGuide(), which is given the host to serve it from. The sections refer to one
 * another through keys joined with slashes: an airport id, then a terminal id, then a type id
 * where a section is split further. An id changed in one section must therefore be changed in the
 * keys that repeat it. Nothing is kept between calls, and each call builds the document afresh.
 */
#include "hostsim/sample/AirportGuideSample.h"

#include "hostsim/FakeHost.h"
#include "hostsim/protocol/AirportGuideRoutes.h"
#include "hostsim/sample/Images.h"

namespace hostsim {

namespace {
// The one code fills both "airPortCode" and "TCode", so the two cannot drift apart.
nlohmann::json airport(const char* id, const char* code, const char* name) {
    return {{"airPortId", id}, {"airPortCode", code}, {"airPortName", name}, {"TCode", code}};
}
nlohmann::json terminal(const char* id, const char* name) { return {{"terId", id}, {"terminalName", name}}; }
} // namespace

nlohmann::json airportGuideSample() {
    using json = nlohmann::json;
    // "{root}" and "{host}" stay in the document as literal text; nothing here replaces them. The
    // addresses below follow "{host}" with a slash but "{root}" without one.
    const std::string logo = std::string("{root}") + kImagesBanner3Path;
    json g;
    // The extra braces around a single airport matter: they make the value an array of one, the
    // same shape as the letters with two airports.
    g["airports"] = {
        {"B", {airport("PEK", "PEK", "北京首都机场")}},
        {"C", {airport("CSX", "CSX", "长沙黄花机场"), airport("CKG", "CKG", "重庆江北机场")}},
        {"S", {airport("SHA", "SHA", "上海虹桥机场"), airport("PVG", "PVG", "上海浦东机场")}},
        {"X", {airport("XMN", "XMN", "厦门高崎机场")}},
    };
    // CKG is written as json::array() so that it is plainly an empty list, while PVG has no key
    // here at all.
    g["terminals"] = {
        {"SHA", {terminal("SHA1", "T1航站楼"), terminal("SHA2", "T2航站楼")}},
        {"PEK", {terminal("PEK3", "T3航站楼")}},
        {"CSX", {terminal("CSX1", "T1航站楼")}},
        {"XMN", {terminal("XMN3", "T3航站楼")}},
        {"CKG", json::array()},
    };
    // Keys are airport id and terminal id, as "SHA/SHA2". The entries differ on purpose in which
    // fields they carry, and the "tel" of ZX is the four-letter string "null", not a JSON null.
    g["airlines"] = {
        {"SHA/SHA2",
         {{{"airLineCode", "LY"}, {"airLineName", "岚羽航空"}, {"airLineNameCode", "LYA"}, {"logoURL", logo},
           {"stopPoint", "A12"}, {"tel", "95530"}, {"checkIn", "A01-A20"}, {"web", "{host}/airportguide/page/200"}},
          {{"airLineCode", "ZX"}, {"airLineName", "东方之星航空"}, {"airLineNameCode", "ZXA"}, {"logoURL", logo},
           {"stopPoint", "B3"}, {"tel", "null"}, {"checkIn", "B01-B08"}, {"web", ""}}}},
        {"SHA/SHA1",
         {{{"airLineCode", "HQ"}, {"airLineName", "虹桥快线航空"}, {"logoURL", logo}, {"tel", "95500"},
           {"web", "{root}airportguide/page/200"}}}},
        {"PEK/PEK3", {{{"airLineCode", "LY"}, {"airLineName", "岚羽航空"}, {"tel", "95530"}}}},
    };
    // The trafficTypeId given here becomes the last part of a key in "lines".
    g["traffic"] = {
        {"SHA/SHA2",
         {{{"trafficTypeId", "1"}, {"trafficTypeName", "机场巴士"}, {"isHtmlContent", "0"}, {"url", ""}},
          {{"trafficTypeId", "2"}, {"trafficTypeName", "地铁"}, {"isHtmlContent", "1"},
           {"url", "{root}airportguide/page/200"}},
          {{"trafficTypeId", "3"}, {"trafficTypeName", "出租车"}, {"isHtmlContent", "2"}, {"url", ""}}}},
        {"SHA/SHA1", {{{"trafficTypeId", "1"}, {"trafficTypeName", "机场巴士"}, {"isHtmlContent", "0"}}}},
    };
    // Only type 1 at SHA2 has lines: "SHA/SHA2/1" lists trafficId 101 and 102, which are in turn
    // the keys of "lineDetail".
    g["lines"] = {
        {"SHA/SHA2/1",
         {{{"trafficId", "101"}, {"lineName", "机场一线"}, {"trafficFrom", "虹桥T2"}, {"trafficTo", "浦东机场"},
           {"operTime", "06:00-23:00"}, {"lastTime", "23:00"}},
          {{"trafficId", "102"}, {"lineName", "机场四线"}, {"trafficFrom", "虹桥T2"}, {"trafficTo", "人民广场"},
           {"operTime", "07:00-22:00"}, {"lastTime", "22:00"}}}},
    };
    g["lineDetail"] = {
        {"101",
         {{"firstTime", "06:00"}, {"lastTime", "23:00"}, {"trafficForm", "虹桥T2"}, {"trafficTo", "浦东机场"},
          {"trafficTypeId", "1"},
          {"lineDetail", "虹桥T2、虹桥T1、龙柏新村、外环路口、华夏路、川沙路、孙桥、张江高科、唐镇、合庆、"
                         "川沙、机场镇、空港八路、浦东机场T1、浦东机场T2"}}},
        {"102", {{"firstTime", "07:00"}, {"lastTime", "22:00"}, {"trafficForm", "虹桥T2"}, {"trafficTo", "人民广场"},
                 {"lineDetail", "虹桥T2、人民广场"}}},
    };
    g["phones"] = {
        {"SHA",
         {{{"phoneDesc", "问讯服务"}, {"phoneNum", "021-96990"}, {"phoneId", "1"}},
          {{"phoneDesc", "失物招领"}, {"phoneNum", "021-52340000"}, {"phoneId", "2"}}}},
    };
    g["services"] = {
        {"SHA/SHA2/1", {{{"serviceName", "母婴室"}, {"serviceId", "11"}}, {{"serviceName", "吸烟室"}, {"serviceId", 12}}}},
        {"SHA/SHA2/0", {{{"serviceName", "行李寄存"}, {"serviceId", "21"}}}},
    };
    // The braces make this an array of one string, equal to the serviceId "11" listed under
    // "SHA/SHA2/1" above.
    g["redirects"] = {"11"};
    g["shopTypes"] = {
        {"SHA/SHA2", {{{"typeName", "餐饮"}, {"typeId", "1"}}, {{"typeName", "酒店"}, {"typeId", "2"}}}},
    };
    // The last key part is a typeId from "shopTypes": 1 holds the café and 2 the hotel.
    g["shops"] = {
        {"SHA/SHA2/1",
         {{{"logo", logo}, {"logoName", "cafe"}, {"shopAndHotelid", "s1"}, {"shopAndHotelName", "云上咖啡"},
           {"time", "07:00-22:00"}, {"markType", "1"}, {"ifHotel", "0"}, {"phone", ""}, {"posotion", "T2 二层"}}}},
        {"SHA/SHA2/2",
         {{{"logo", logo}, {"logoName", "hotel"}, {"shopAndHotelid", "h1"}, {"shopAndHotelName", "空港宾馆"},
           {"time", ""}, {"markType", "2"}, {"ifHotel", "1"}, {"phone", "021-51110000"}, {"posotion", "T2 P8停车场旁"}}}},
    };
    // Keyed by typeId and shopAndHotelid without the airport or terminal, as "1/s1", so a shop id
    // must be unique within its type across the whole guide.
    g["shopDetail"] = {
        {"1/s1",
         {{"introduction", "现磨咖啡与简餐，候机好去处。"}, {"logo", logo}, {"logoName", "cafe"}, {"time", "07:00-22:00"},
          {"position", "T2 二层 D12"}, {"typeName", "餐饮"}, {"ifHotel", "0"}, {"phone", ""}, {"price", ""}}},
        {"2/h1",
         {{"introduction", "步行五分钟可达航站楼的过夜宾馆。"}, {"logo", logo}, {"logoName", "hotel"}, {"time", ""},
          {"position", "T2 P8停车场旁"}, {"typeName", "酒店"}, {"ifHotel", "1"}, {"phone", "021-51110000"},
          {"price", "380元起"}}},
    };
    return g;
}

void installAirportGuideSample(FakeHost& host) { installAirportGuide(host, airportGuideSample()); }

} // namespace hostsim
