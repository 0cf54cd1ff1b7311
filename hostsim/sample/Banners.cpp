#include "hostsim/sample/Banners.h"

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hostsim/FakeHost.h"
#include "hostsim/sample/Images.h"

namespace hostsim {

namespace {
std::string root(const Request& r) {
    const std::string host = r.header("Host");
    return "http://" + (host.empty() ? std::string("127.0.0.1") : host) + "/";
}

std::string picture(const Request& r, const std::string& name) {
    return root(r) + kBannerPicturesFolder + name;
}

std::string page(const Request& r, const std::string& name) { return root(r) + kBannerPagesFolder + name; }

struct Picture {
    const char* name;
    int width, height;
    std::uint8_t r, g, b;
};
constexpr Picture kPictures[] = {
    {"home1.png", 64, 30, 220, 60, 60}, {"home2.png", 64, 30, 60, 120, 220}, {"home3.png", 64, 30, 60, 180, 90},
    {"strip1.png", 64, 12, 240, 160, 40}, {"strip2.png", 64, 12, 120, 60, 200}, {"strip3.png", 64, 12, 40, 160, 160},
};

struct Page {
    const char* name;
    const char* title;
    const char* text;
};
constexpr Page kPages[] = {
    {"spring.html", "春季特惠", "春季特惠：国内航线低至三折，12月1日10点开抢。"},
    {"member.html", "会员日", "每月18日会员日，积分加倍。"},
    {"notice.html", "出行提示", "冬季出行请预留充足时间办理乘机手续。"},
};

nlohmann::json homeBanners(const Request& r) {
    return nlohmann::json::array({
        {{"adName", "春季特惠"},
         {"adImg", picture(r, "home1.png")},
         {"adUrl", page(r, "spring.html") + "?isAct=true&actTime=20301201100000&isShare=true"
                                            "&shareContent=%E6%98%A5%E5%AD%A3%E7%89%B9%E6%83%A0%EF%BC%8C%E4%BD%8E%E8%87%B3%E4%B8%89%E6%8A%98"}},
        {{"adName", "北京—广州特价"},
         {"adImg", picture(r, "home2.png")},
         {"adUrl", page(r, "spring.html") + "?gotoApp=true&fromCityThreeCode=PEK&toCityThreeCode=CAN"
                                            "&goDate=2027-01-15"}},
        {{"adName", "会员日"},
         {"adImg", picture(r, "home3.png")},
         {"adUrl", page(r, "member.html") + "?isShare=true"}},
    });
}

nlohmann::json stripBanners(const Request& r) {
    nlohmann::json list = nlohmann::json::array();
    int i = 1;
    for (int p : {0, 2, 1}) {
        list.push_back({{"adStart", "2026-01-01"},
                        {"adEnd", "2030-12-31"},
                        {"adImg", picture(r, "strip" + std::to_string(i) + ".png")},
                        {"adName", kPages[p].title},
                        {"adUrl", page(r, kPages[p].name)}});
        ++i;
    }
    return list;
}

// The activity area: a page listing every current activity with a link to its own page.
std::string activityArea(const Request& r) {
    std::string html = "<html><head><title>活动专区</title></head><body><ul>";
    for (const auto& p : kPages)
        html += std::string("<li><a href=\"") + page(r, p.name) + "\">" + p.title + "</a>：" + p.text + "</li>";
    return html + "</ul></body></html>";
}
} // namespace

void installBanners(FakeHost& host) {
    host.route(kHomeBannersPath, [](const Request& r) {
        return Reply::json({{"statusCode", "Y"}, {"statusDescription", ""}, {"advertisementDtos", homeBanners(r)}});
    });
    for (const char* code : {"AD_P_001", "AD_P_002", "AD_P_003"}) {
        host.route(std::string(kFeatureBannersPath) + "&adTemplateCode=" + code,
                   [](const Request& r) {
                       return Reply::json({{"statusCode", "Y"},
                                           {"statusDescription", ""},
                                           {"advertisementDtos", stripBanners(r)}});
                   });
    }
    host.route("GET", kActivityAreaPath, [](const Request& r) {
        return Reply::text(200, activityArea(r), {{"Content-Type", "text/html; charset=UTF-8"}});
    });
    for (const auto& p : kPictures)
        host.route("GET", std::string(kBannerPicturesFolder) + p.name,
                   Reply::bytes(solidPng(p.width, p.height, p.r, p.g, p.b), "image/png"));
    for (const auto& p : kPages)
        host.route("", std::string(kBannerPagesFolder) + p.name,
                   Reply::text(200,
                               std::string("<html><head><title>") + p.title + "</title></head><body>" + p.text +
                                   "</body></html>",
                               {{"Content-Type", "text/html; charset=UTF-8"}}));
}

} // namespace hostsim
