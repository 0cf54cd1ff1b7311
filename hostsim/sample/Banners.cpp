/*
 * Answers the advertisement listings and serves the pictures and pages they point to.
 * installBanners() registers the routes; the listings and pages are built per request, because
 * their addresses depend on the Host header, their wording on the "lang" field and some of their
 * dates on the current day. The pictures depend on none of these and are made once, at
 * installation. Pages and titles come from the one table kPages, so a listing and the page it
 * opens carry the same title.
 */
#include "hostsim/sample/Banners.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hostsim/FakeHost.h"
#include "hostsim/sample/Images.h"
#include "hostsim/sample/SampleLocale.h"
#include "hostsim/sample/SampleTimetable.h"

namespace hostsim {

namespace {
// Ends in a slash because the folder constants have no leading one. A request without a Host
// header gets addresses on 127.0.0.1.
std::string root(const Request& r) {
    const std::string host = r.header("Host");
    return "http://" + (host.empty() ? std::string("127.0.0.1") : host) + "/";
}

std::string picture(const Request& r, const std::string& name) {
    return root(r) + kBannerPicturesFolder + name;
}

std::string page(const Request& r, const std::string& name) { return root(r) + kBannerPagesFolder + name; }

// The name is both the last part of the route and what the listings ask for; the three bytes are
// the colour handed to solidPng().
struct Picture {
    const char* name;
    int width, height;
    std::uint8_t r, g, b;
};
constexpr Picture kPictures[] = {
    {"home1.png", 64, 30, 220, 60, 60}, {"home2.png", 64, 30, 60, 120, 220}, {"home3.png", 64, 30, 60, 180, 90},
    {"strip1.png", 64, 12, 240, 160, 40}, {"strip2.png", 64, 12, 120, 60, 200}, {"strip3.png", 64, 12, 40, 160, 160},
};

// Title and text are indexed by the number languageOf() returns, so the four wordings must keep
// their order: simplified Chinese, traditional Chinese, English, Japanese.
struct Page {
    const char* name;
    HostText title;
    HostText text;
};
// The listings pick entries by position (0 spring, 1 member, 2 notice), so reordering the table
// changes which page a banner opens. Texts go into the HTML unescaped, so they must not contain
// markup characters.
const Page kPages[] = {
    {"spring.html",
     {"春季特惠", "春季特惠", "Spring offers", "春の特別運賃"},
     {"春季特惠：国内航线低至三折，12月1日10点开抢。", "春季特惠：國內航線低至三折，12月1日10點開搶。",
      "Spring offers: domestic fares from 30%, on sale from 10:00 on 1 December.",
      "春の特別運賃：国内線が最大70%オフ、12月1日10時発売。"}},
    {"member.html",
     {"会员日", "會員日", "Members' day", "会員デー"},
     {"每月18日会员日，积分加倍。", "每月18日會員日，積分加倍。", "Members' day on the 18th of every month: double points.",
      "毎月18日は会員デー、ポイント2倍。"}},
    {"notice.html",
     {"出行提示", "出行提示", "Travel notice", "ご旅行のご案内"},
     {"冬季出行请预留充足时间办理乘机手续。", "冬季出行請預留充足時間辦理乘機手續。",
      "In winter, leave plenty of time to check in.", "冬季はお時間に余裕をもってご搭乗手続きください。"}},
};
const HostText kRouteOffer = {"北京—广州特价", "北京—廣州特價", "Beijing–Guangzhou offer", "北京—広州特別運賃"};
const HostText kActivityArea = {"活动专区", "活動專區", "Offers", "キャンペーン"};

// The request's language, by which a banner's name and page read.
std::size_t languageOf(const Request& r) { return sampleLanguageIndex(r.field("lang")); }
// A page's address with the language it is asked in (the query's first field).
std::string pageAddress(const Request& r, const Page& p) {
    // sampleLangQuery() gives text meant to follow other fields, so its leading separator is
    // swapped for "?" here. When it is empty, the address has no query at all.
    const std::string asked = sampleLangQuery(r.field("lang"));
    return page(r, p.name) + (asked.empty() ? "" : "?" + asked.substr(1));
}

// When the spring offers go on sale, as their page says: the coming 1 December at 10:00 on the
// airline's clock, "yyyyMMddHHmmss".
std::string springSaleTime() {
    using namespace std::chrono;
    // Both sides of the comparison below are on the airline's clock; mixing in the server's local
    // time would move the change of year.
    const auto now = sampleAirlineNow();
    int saleYear = static_cast<int>(year_month_day(floor<days>(now)).year());
    const auto saleIn = [](int y) { return sys_days(year{y} / December / 1) + hours(10); };
    // At 09:59 on 1 December 2026 the sale is still to come and the result is 20261201100000; from
    // 10:00:00 on, the comparison holds and the year becomes 2027.
    if (saleIn(saleYear) <= now) ++saleYear;
    // The fixed digits are month, day and time, and must agree with the date and hour in saleIn.
    return std::to_string(saleYear) + "1201100000";
}

// The language text goes last in each address, after a query that already has a field, so it can
// be appended with its separator. The share text is already percent-encoded and goes in as it
// stands. The route offer's departure date is always 14 days after today, so it does not go stale.
nlohmann::json homeBanners(const Request& r) {
    const std::size_t lang = languageOf(r);
    const std::string asked = sampleLangQuery(r.field("lang"));
    return nlohmann::json::array({
        {{"adName", kPages[0].title[lang]},
         {"adImg", picture(r, "home1.png")},
         {"adUrl", page(r, "spring.html") + "?isAct=true&actTime=" + springSaleTime() + "&isShare=true"
                                            "&shareContent=%E6%98%A5%E5%AD%A3%E7%89%B9%E6%83%A0%EF%BC%8C%E4%BD%8E%E8%87%B3%E4%B8%89%E6%8A%98" +
                       asked}},
        {{"adName", kRouteOffer[lang]},
         {"adImg", picture(r, "home2.png")},
         {"adUrl", page(r, "spring.html") + "?gotoApp=true&fromCityThreeCode=PEK&toCityThreeCode=CAN"
                                            "&goDate=" + sampleAddDays(sampleToday(), 14) + asked}},
        {{"adName", kPages[1].title[lang]},
         {"adImg", picture(r, "home3.png")},
         {"adUrl", page(r, "member.html") + "?isShare=true" + asked}},
    });
}

// The display window runs from 30 days ago to 365 days ahead, counted from today on each request,
// so the strips are always current.
nlohmann::json stripBanners(const Request& r) {
    nlohmann::json list = nlohmann::json::array();
    int i = 1;
    // Pictures count 1, 2, 3 while pages go 0, 2, 1: strip1 opens spring.html, strip2 notice.html
    // and strip3 member.html.
    for (int p : {0, 2, 1}) {
        list.push_back({{"adStart", sampleAddDays(sampleToday(), -30)},
                        {"adEnd", sampleAddDays(sampleToday(), 365)},
                        {"adImg", picture(r, "strip" + std::to_string(i) + ".png")},
                        {"adName", kPages[p].title[languageOf(r)]},
                        {"adUrl", pageAddress(r, kPages[p])}});
        ++i;
    }
    return list;
}

// The activity area: a page listing every current activity with a link to its own page.
std::string activityArea(const Request& r) {
    // The area's heading and its entries share this index, so the whole list reads in one
    // language.
    const std::size_t lang = languageOf(r);
    std::string html = std::string("<html><head><title>") + kActivityArea[lang] + "</title></head><body><ul>";
    for (const auto& p : kPages)
        html += "<li><a href=\"" + pageAddress(r, p) + "\">" + p.title[lang] + "</a>：" + p.text[lang] + "</li>";
    return html + "</ul></body></html>";
}
} // namespace

void installBanners(FakeHost& host) {
    host.route(kHomeBannersPath, [](const Request& r) {
        return Reply::json({{"statusCode", "Y"}, {"statusDescription", ""}, {"advertisementDtos", homeBanners(r)}});
    });
    // The template code is part of the route's address, so each code needs its own route, though
    // all three give the same listing.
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
    // The PNG is encoded here, once, and the finished reply is what the route holds.
    for (const auto& p : kPictures)
        host.route("GET", std::string(kBannerPicturesFolder) + p.name,
                   Reply::bytes(solidPng(p.width, p.height, p.r, p.g, p.b), "image/png"));
    // Capturing p by reference is sound only because it refers to an element of kPages, which
    // lives as long as the program; a local table would leave the handler with a dangling
    // reference.
    for (const auto& p : kPages)
        host.route("", std::string(kBannerPagesFolder) + p.name, [&p](const Request& r) {
            const std::size_t lang = languageOf(r);
            return Reply::text(200,
                               std::string("<html><head><title>") + p.title[lang] + "</title></head><body>" + p.text[lang] +
                                   "</body></html>",
                               {{"Content-Type", "text/html; charset=UTF-8"}});
        });
}

} // namespace hostsim
