/*
 * Serves a fixed network of cities, airports and flights, and answers geocoding requests from the
 * same city table. Everything is derived from the constant tables: flies decides which pairs are
 * connected, sampleRouteNetwork turns that into the route reply, and the name functions translate
 * codes or Chinese text through the tables. A language code becomes an index once, and that index
 * selects the column in each names array, so all of them must keep the same language order.
 * installRouteNetwork ties these functions to the host's paths; nothing here changes after
 * start-up.
 */
#include "hostsim/sample/RouteNetwork.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include "hostsim/FakeHost.h"
#include "hostsim/sample/SampleLocale.h"

namespace hostsim {

namespace {

// One served city: code, pinyin or English name, initials, names in zh-Hans, zh-Hant, en, ja,
// area index (-1 domestic), country, and where the geocoder places it.
struct SampleCity {
    const char* code;
    const char* engName;
    const char* jx;
    // Indexed by the language index. Column 0, simplified Chinese, is also the key that forward
    // geocoding and the text translation search for, so it must not be empty.
    std::array<const char*, 4> names;
    // A row of kAreas for a city abroad. The sign alone decides whether a city is domestic, so a
    // value from 0 up must have its row in kAreas.
    int area;
    const char* country;
    const char* geoCity; // what the geocoder calls the city
    double lat, lng;
};

// Row order shows in the replies: cities and destinations are listed in it, the reverse geocoder
// derives its city code from the row number, and the searches by code or name stop at the first
// match. Inserting a row in the middle therefore shifts the city codes after it.
constexpr SampleCity kCities[] = {
    {"PEK", "Beijing", "BJ", {"北京", "北京", "Beijing", "北京"}, -1, "CN", "北京市", 39.9042, 116.4074},
    {"SHA", "Shanghai", "SH", {"上海", "上海", "Shanghai", "上海"}, -1, "CN", "上海市", 31.2304, 121.4737},
    {"CAN", "Guangzhou", "GZ", {"广州", "廣州", "Guangzhou", "広州"}, -1, "CN", "广州市", 23.1291, 113.2644},
    {"SZX", "Shenzhen", "SZ", {"深圳", "深圳", "Shenzhen", "深セン"}, -1, "CN", "深圳市", 22.5431, 114.0579},
    {"CTU", "Chengdu", "CD", {"成都", "成都", "Chengdu", "成都"}, -1, "CN", "成都市", 30.5728, 104.0668},
    {"CKG", "Chongqing", "CQ", {"重庆", "重慶", "Chongqing", "重慶"}, -1, "CN", "重庆市", 29.5630, 106.5516},
    {"KMG", "Kunming", "KM", {"昆明", "昆明", "Kunming", "昆明"}, -1, "CN", "昆明市", 25.0389, 102.7183},
    {"XIY", "Xian", "XA", {"西安", "西安", "Xian", "西安"}, -1, "CN", "西安市", 34.3416, 108.9398},
    {"HGH", "Hangzhou", "HZ", {"杭州", "杭州", "Hangzhou", "杭州"}, -1, "CN", "杭州市", 30.2741, 120.1551},
    {"NKG", "Nanjing", "NJ", {"南京", "南京", "Nanjing", "南京"}, -1, "CN", "南京市", 32.0603, 118.7969},
    {"WUH", "Wuhan", "WH", {"武汉", "武漢", "Wuhan", "武漢"}, -1, "CN", "武汉市", 30.5928, 114.3055},
    {"CSX", "Changsha", "CS", {"长沙", "長沙", "Changsha", "長沙"}, -1, "CN", "长沙市", 28.2282, 112.9388},
    {"XMN", "Xiamen", "XM", {"厦门", "廈門", "Xiamen", "アモイ"}, -1, "CN", "厦门市", 24.4798, 118.0894},
    {"TAO", "Qingdao", "QD", {"青岛", "青島", "Qingdao", "青島"}, -1, "CN", "青岛市", 36.0671, 120.3826},
    {"DLC", "Dalian", "DL", {"大连", "大連", "Dalian", "大連"}, -1, "CN", "大连市", 38.9140, 121.6147},
    {"SHE", "Shenyang", "SY", {"沈阳", "瀋陽", "Shenyang", "瀋陽"}, -1, "CN", "沈阳市", 41.8057, 123.4315},
    {"HRB", "Harbin", "HEB", {"哈尔滨", "哈爾濱", "Harbin", "ハルビン"}, -1, "CN", "哈尔滨市", 45.8038, 126.5350},
    {"SYX", "Sanya", "SY", {"三亚", "三亞", "Sanya", "三亜"}, -1, "CN", "三亚市", 18.2528, 109.5119},
    {"HAK", "Haikou", "HK", {"海口", "海口", "Haikou", "海口"}, -1, "CN", "海口市", 20.0440, 110.1999},
    {"URC", "Urumqi", "WLMQ", {"乌鲁木齐", "烏魯木齊", "Urumqi", "ウルムチ"}, -1, "CN", "乌鲁木齐市", 43.8256, 87.6168},
    {"LXA", "Lhasa", "LS", {"拉萨", "拉薩", "Lhasa", "ラサ"}, -1, "CN", "拉萨市", 29.6525, 91.1721},
    {"KWE", "Guiyang", "GY", {"贵阳", "貴陽", "Guiyang", "貴陽"}, -1, "CN", "贵阳市", 26.6470, 106.6302},
    {"NNG", "Nanning", "NN", {"南宁", "南寧", "Nanning", "南寧"}, -1, "CN", "南宁市", 22.8170, 108.3665},
    {"FOC", "Fuzhou", "FZ", {"福州", "福州", "Fuzhou", "福州"}, -1, "CN", "福州市", 26.0745, 119.2965},
    {"TSN", "Tianjin", "TJ", {"天津", "天津", "Tianjin", "天津"}, -1, "CN", "天津市", 39.3434, 117.3616},
    {"CGO", "Zhengzhou", "ZZ", {"郑州", "鄭州", "Zhengzhou", "鄭州"}, -1, "CN", "郑州市", 34.7466, 113.6254},
    {"HKG", "HongKong", "XG", {"香港", "香港", "HongKong", "香港"}, 0, "GAT", "香港特别行政区", 22.3193, 114.1694},
    {"MFM", "Macau", "AM", {"澳门", "澳門", "Macau", "マカオ"}, 0, "GAT", "澳门特别行政区", 22.1987, 113.5439},
    {"TPE", "Taipei", "TB", {"台北", "臺北", "Taipei", "台北"}, 0, "GAT", "台北市", 25.0330, 121.5654},
    {"KHH", "GaoXiong", "GX", {"高雄", "高雄", "Kaohsiung", "高雄"}, 0, "GAT", "高雄市", 22.6273, 120.3014},
    {"TYO", "Tokyo", "DJ", {"东京", "東京", "Tokyo", "東京"}, 1, "JP", "東京都", 35.6762, 139.6503},
    {"OSA", "Osaka", "DB", {"大阪", "大阪", "Osaka", "大阪"}, 1, "JP", "大阪市", 34.6937, 135.5023},
    {"SEL", "Seoul", "SE", {"首尔", "首爾", "Seoul", "ソウル"}, 1, "KR", "서울", 37.5665, 126.9780},
    {"BKK", "Bangkok", "MG", {"曼谷", "曼谷", "Bangkok", "バンコク"}, 2, "TH", "Bangkok", 13.7563, 100.5018},
    {"SIN", "Singapore", "XJP", {"新加坡", "新加坡", "Singapore", "シンガポール"}, 2, "SG", "Singapore", 1.3521, 103.8198},
    {"SYD", "Sydney", "XN", {"悉尼", "雪梨", "Sydney", "シドニー"}, 3, "AU", "Sydney", -33.8688, 151.2093},
    {"LAX", "LosAngeles", "LSJ", {"洛杉矶", "洛杉磯", "LosAngeles", "ロサンゼルス"}, 3, "US", "Los Angeles", 34.0522, -118.2437},
    {"PAR", "Paris", "BL", {"巴黎", "巴黎", "Paris", "パリ"}, 3, "FR", "Paris", 48.8566, 2.3522},
};

// Area keys as the service sends them, per language.
constexpr std::array<std::array<const char*, 4>, 4> kAreas = {{
    {"港澳台", "港澳台", "HK/Macao/Taiwan", "香港・マカオ・台湾"},
    {"日韩", "日韓", "Japan and Korea", "日本・韓国"},
    {"东南亚", "東南亞", "Southeast Asia", "東南アジア"},
    {"欧美澳", "歐美澳", "Europe, America, Oceania", "欧米・オセアニア"},
}};

// A domestic flight needs one of these at either end.
const std::set<std::string> kHubs = {"PEK", "SHA", "CAN", "SZX", "CTU", "KMG", "XIY", "HGH"};
// The home end of a flight abroad must be one of these. XIY and HGH are hubs but no gateways, so
// Xi'an reaches Nanjing but not Tokyo.
const std::set<std::string> kInternationalGateways = {"PEK", "SHA", "CAN", "SZX", "KMG", "CTU"};
// Only fills the hot city list of the route reply. It holds the same codes as kHubs now, but
// changing it does not change which flights exist.
const std::set<std::string> kHot = {"PEK", "SHA", "CAN", "SZX", "CTU", "KMG", "XIY", "HGH"};

std::size_t languageIndex(const std::string& lang) { return sampleLanguageIndex(lang); }

// What an airport is called after its own name, per language.
constexpr std::array<const char*, 4> kAirportWord = {"机场", "機場", " Airport", "空港"};

// The airport a city's flights use, by its code (the city's own, or "PVG" for Shanghai's
// second), and its own name per language ("首都", "Capital"), which the airport word follows.
struct SampleAirport {
    const char* code;
    const char* city;
    std::array<const char*, 4> names;
};

// A city may have several rows: SHA and PVG both name SHA as their city. A new airport needs a
// city code that kCities contains, or its full name shows the bare code in place of the city's
// name.
constexpr SampleAirport kAirports[] = {
    {"PEK", "PEK", {"首都", "首都", "Capital", "首都"}},
    {"SHA", "SHA", {"虹桥", "虹橋", "Hongqiao", "虹橋"}},
    {"PVG", "SHA", {"浦东", "浦東", "Pudong", "浦東"}},
    {"CAN", "CAN", {"白云", "白雲", "Baiyun", "白雲"}},
    {"SZX", "SZX", {"宝安", "寶安", "Bao'an", "宝安"}},
    {"CTU", "CTU", {"双流", "雙流", "Shuangliu", "双流"}},
    {"CKG", "CKG", {"江北", "江北", "Jiangbei", "江北"}},
    {"KMG", "KMG", {"长水", "長水", "Changshui", "長水"}},
    {"XIY", "XIY", {"咸阳", "咸陽", "Xianyang", "咸陽"}},
    {"HGH", "HGH", {"萧山", "蕭山", "Xiaoshan", "蕭山"}},
    {"NKG", "NKG", {"禄口", "祿口", "Lukou", "禄口"}},
    {"WUH", "WUH", {"天河", "天河", "Tianhe", "天河"}},
    {"CSX", "CSX", {"黄花", "黃花", "Huanghua", "黄花"}},
    {"XMN", "XMN", {"高崎", "高崎", "Gaoqi", "高崎"}},
    {"TAO", "TAO", {"胶东", "膠東", "Jiaodong", "膠東"}},
    {"DLC", "DLC", {"周水子", "周水子", "Zhoushuizi", "周水子"}},
    {"SHE", "SHE", {"桃仙", "桃仙", "Taoxian", "桃仙"}},
    {"HRB", "HRB", {"太平", "太平", "Taiping", "太平"}},
    {"SYX", "SYX", {"凤凰", "鳳凰", "Phoenix", "鳳凰"}},
    {"HAK", "HAK", {"美兰", "美蘭", "Meilan", "美蘭"}},
    {"URC", "URC", {"地窝堡", "地窩堡", "Diwopu", "地窩堡"}},
    {"LXA", "LXA", {"贡嘎", "貢嘎", "Gonggar", "貢嘎"}},
    {"KWE", "KWE", {"龙洞堡", "龍洞堡", "Longdongbao", "龍洞堡"}},
    {"NNG", "NNG", {"吴圩", "吳圩", "Wuxu", "呉圩"}},
    {"FOC", "FOC", {"长乐", "長樂", "Changle", "長楽"}},
    {"TSN", "TSN", {"滨海", "濱海", "Binhai", "浜海"}},
    {"CGO", "CGO", {"新郑", "新鄭", "Xinzheng", "新鄭"}},
    {"HKG", "HKG", {"赤鱲角", "赤鱲角", "Chek Lap Kok", "チェクラップコク"}},
    {"MFM", "MFM", {"氹仔", "氹仔", "Taipa", "タイパ"}},
    {"TPE", "TPE", {"桃园", "桃園", "Taoyuan", "桃園"}},
    {"KHH", "KHH", {"小港", "小港", "Siaogang", "小港"}},
    {"TYO", "TYO", {"羽田", "羽田", "Haneda", "羽田"}},
    {"OSA", "OSA", {"关西", "關西", "Kansai", "関西"}},
    {"SEL", "SEL", {"仁川", "仁川", "Incheon", "仁川"}},
    {"BKK", "BKK", {"素万那普", "素萬那普", "Suvarnabhumi", "スワンナプーム"}},
    {"SIN", "SIN", {"樟宜", "樟宜", "Changi", "チャンギ"}},
    {"SYD", "SYD", {"金斯福德", "金斯福德", "Kingsford", "キングスフォード"}},
    {"LAX", "LAX", {"国际", "國際", "International", "国際"}},
    {"PAR", "PAR", {"戴高乐", "戴高樂", "Charles de Gaulle", "シャルル・ド・ゴール"}},
};

// Null for an unknown code, so callers test the result before using it. The pointer leads into the
// constant table and stays valid.
const SampleAirport* airportOf(const std::string& code) {
    for (const auto& a : kAirports)
        if (code == a.code) return &a;
    return nullptr;
}


// The synchronous requests carry their fields in the query, the others in the form.
std::string param(const Request& r, const std::string& name) {
    std::string v = r.field(name);
    // A form field wins over a query parameter of the same name; an empty field counts as absent.
    // When neither has the name, the result is empty.
    if (v.empty()) {
        auto it = r.query.find(name);
        if (it != r.query.end()) v = it->second;
    }
    return v;
}

std::string languageOf(const Request& r) { return param(r, "lang"); }

bool domestic(const SampleCity& c) { return c.area < 0; }

// Domestic hubs fly everywhere at home, other cities fly to the hubs; the gateways fly abroad
// and every city abroad flies back to them.
bool flies(const SampleCity& from, const SampleCity& to) {
    // Checked first, since a hub would otherwise pass the domestic rule paired with itself.
    if (std::string(from.code) == to.code) return false;
    if (domestic(from) && domestic(to)) return kHubs.count(from.code) || kHubs.count(to.code);
    if (domestic(from)) return kInternationalGateways.count(from.code) > 0;
    if (domestic(to)) return kInternationalGateways.count(to.code) > 0;
    // Two cities abroad are not connected, not even within one area.
    return false;
}

// Treats the area between the points as flat, shrinking the longitude difference by the cosine of
// the mean latitude, then scales by the Earth's radius in kilometres. One degree of latitude comes
// to about 111 km. That is close enough for the short distances compared here; longitudes are not
// wrapped at 180 degrees.
double distanceKm(double lat1, double lng1, double lat2, double lng2) {
    constexpr double kRad = 3.141592653589793 / 180.0;
    const double x = (lng2 - lng1) * kRad * std::cos((lat1 + lat2) / 2 * kRad);
    const double y = (lat2 - lat1) * kRad;
    return std::sqrt(x * x + y * y) * 6371.0;
}

nlohmann::json reverseGeocode(const Request& r) {
    const std::string location = param(r, "location");
    // The location is latitude first, then longitude, as in "39.9,116.4". Only a missing comma is
    // refused; atof reads text that is no number as 0.
    const auto comma = location.find(',');
    if (comma == std::string::npos) return {{"status", 2}, {"message", "bad location"}};
    const double lat = std::atof(location.substr(0, comma).c_str());
    const double lng = std::atof(location.substr(comma + 1).c_str());
    const SampleCity* best = nullptr;
    // The limit doubles as the starting best distance, so a city must be nearer than 60 km and
    // nearer than the best one so far. Shenzhen and Hong Kong lie about 27 km apart, so a point
    // can be in reach of both and the closer one has to win.
    double bestKm = 60.0; // within a city's reach only
    for (const auto& c : kCities) {
        const double km = distanceKm(lat, lng, c.lat, c.lng);
        if (km < bestKm) bestKm = km, best = &c;
    }
    // A point out of reach of every city is still answered with status 0, but with empty names and
    // city code 0. A match gets 100 plus its row number, so Shenzhen, the fourth row, gives 103.
    nlohmann::json component = {{"city", best ? best->geoCity : ""}, {"district", ""}, {"province", ""},
                                {"street", ""}, {"street_number", ""}};
    return {{"status", 0},
            {"result",
             {{"formatted_address", best ? best->geoCity : ""},
              {"business", ""},
              {"cityCode", best ? 100 + static_cast<int>(best - kCities) : 0},
              {"addressComponent", component}}}};
}

nlohmann::json forwardGeocode(const Request& r) {
    const std::string address = param(r, "address");
    // The address only has to contain a city's simplified Chinese name: "深圳市南山区" gives the
    // coordinates of Shenzhen. If it names two cities, the one earlier in the table is returned,
    // wherever it stands in the address.
    for (const auto& c : kCities)
        if (!address.empty() && address.find(c.names[0]) != std::string::npos)
            return {{"status", 0}, {"result", {{"location", {{"lat", c.lat}, {"lng", c.lng}}}}}};
    return {{"status", 1}, {"message", "address not found"}};
}

} // namespace

std::string sampleCityName(const std::string& code, const std::string& lang) {
    for (const auto& c : kCities)
        if (code == c.code) return c.names[languageIndex(lang)];
    return code;
}

std::string sampleCityNameOf(const std::string& simplified, const std::string& lang) {
    for (const auto& c : kCities)
        if (simplified == c.names[0]) return c.names[languageIndex(lang)];
    return simplified;
}

std::string sampleAirportShortName(const std::string& code, const std::string& lang) {
    const SampleAirport* a = airportOf(code);
    return a ? a->names[languageIndex(lang)] : std::string();
}

std::string sampleAirportName(const std::string& code, const std::string& lang) {
    const std::string name = sampleAirportShortName(code, lang);
    // The fallback serves codes without an airport row: "ABC" becomes "ABC Airport" in English.
    // The airport word carries its own leading space in English, so none is added here.
    return (name.empty() ? sampleCityName(code, lang) : name) + kAirportWord[languageIndex(lang)];
}

std::string sampleAirportFullName(const std::string& code, const std::string& lang) {
    // The airport row supplies the city, because an airport code need not be a city code: PVG
    // leads to SHA and gives "Shanghai Pudong Airport", or "上海浦东机场" in Chinese.
    const SampleAirport* a = airportOf(code);
    // English puts a space between the city and its airport; the others write them together.
    return sampleCityName(a ? a->city : code, lang) + (languageIndex(lang) == 2 ? " " : "") + sampleAirportName(code, lang);
}

std::string sampleSpeakAirport(const std::string& text, const std::string& lang) {
    // Whole names are tried first because the city replacement does not know the airports' own
    // names: it would turn "上海浦东机场" into "Shanghai浦东 Airport". The text must equal the full name
    // exactly to match here.
    for (const auto& a : kAirports)
        if (text == sampleAirportFullName(a.code, "zh_CN")) return sampleAirportFullName(a.code, lang);
    return sampleSpeakCities(text, lang);
}

std::string sampleSpeakCities(std::string text, const std::string& lang) {
    const std::size_t li = languageIndex(lang);
    // The text is already in simplified Chinese, so there is nothing to replace.
    if (li == 0) return text;
    auto replaceAll = [&](const std::string& from, const std::string& to) {
        // The search resumes behind the inserted text. Some names are the same in both languages,
        // such as "北京" in Japanese, and searching again from the same place would never end.
        for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    };
    // In English "北京机场" first becomes "Beijing机场", then "Beijing Airport" once the airport word is
    // replaced.
    for (const auto& c : kCities) replaceAll(c.names[0], c.names[li]);
    replaceAll(kAirportWord[0], kAirportWord[li]);
    return text;
}

// Builds the reply in two passes over the cities, first the city records, then the destinations of
// each city. The ordered JSON type keeps keys as inserted, so the output follows the tables and
// not the alphabet.
nlohmann::ordered_json sampleRouteNetwork(const std::string& lang) {
    const std::size_t li = languageIndex(lang);
    auto record = [&](const SampleCity& c) {
        // Fields are separated by single spaces, as in "Beijing 北京 BJ PEK GN CN". A name
        // containing a space would add a field; the table writes "HongKong" and "LosAngeles" as
        // one word.
        std::string r = std::string(c.engName) + " " + c.names[li] + " " + c.jx + " " + c.code + " " +
                        (domestic(c) ? "GN" : "GJ") + " " + c.country;
        return r;
    };
    nlohmann::ordered_json dom = nlohmann::ordered_json::object(), hot = nlohmann::ordered_json::object();
    nlohmann::ordered_json intl = nlohmann::ordered_json::object();
    // Creating the areas up front fixes their order and keeps an area in the reply even if no city
    // belongs to it.
    for (const auto& area : kAreas) intl[area[li]] = nlohmann::ordered_json::object();
    for (const auto& c : kCities) {
        if (domestic(c)) {
            dom[c.code] = record(c);
            if (kHot.count(c.code)) hot[c.code] = "1";
        } else {
            // Reached only for cities abroad, whose area is a valid row; the -1 of a domestic city
            // must not be used as an index.
            intl[kAreas[c.area][li]][c.code] = record(c);
        }
    }
    nlohmann::ordered_json flights = nlohmann::ordered_json::object();
    for (const auto& from : kCities) {
        nlohmann::ordered_json toDomestic = nlohmann::ordered_json::array();
        nlohmann::ordered_json toAbroad = nlohmann::ordered_json::object();
        for (const auto& to : kCities) {
            if (!flies(from, to)) continue;
            // Destinations are listed by translated name, not by code. An area's list comes into
            // being with its first destination, so unlike the city records above, areas without
            // flights are left out.
            if (domestic(to)) toDomestic.push_back(to.names[li]);
            else toAbroad[kAreas[to.area][li]].push_back(to.names[li]);
        }
        // A city without destinations gets no entry. Entries are keyed by translated name, so two
        // cities must not share a name in one language. Tokyo's entry lists the six gateways as
        // domestic and has an empty international object.
        if (!toDomestic.empty() || !toAbroad.empty())
            flights[from.names[li]] = {{"domestic", toDomestic}, {"international", toAbroad}};
    }
    // Added after the loop so that it stays the last key; it has an empty domestic list and no
    // international part.
    flights["END"] = {{"domestic", nlohmann::ordered_json::array()}};
    return nlohmann::ordered_json::array(
        {{{"domestic", dom}, {"international", intl}, {"domesticHotCitys", hot}},
         {{"name", "Lanyu Airlines"}, {"enabled", "true"}, {"flights", flights}}});
}

void installRouteNetwork(FakeHost& host) {
    // The reply is built anew for each request, in the language that request asks for.
    host.route("tovane3g/remote/wr/flightQueryService.wr?action=getAirlines", [](const Request& r) {
        return Reply::text(200, sampleRouteNetwork(languageOf(r)).dump(),
                           {{"Content-Type", "application/json;charset=UTF-8"}});
    });
    const std::string version = std::string("{\"version\":\"") + kSampleRouteVersion + "\"}";
    // The client appends these paths with their leading slash to a root ending in "/".
    for (const char* path : {"/tovane3g/jsp/ticket/Airlines.version.jsp", "/tovane3g/jsp/ticket/Airlines.version.HK.jsp"}) {
        // The lambdas run after this function has returned, so each keeps its own copy of the
        // version text.
        host.route(path, [version](const Request&) { return Reply::text(200, version); });
        // Covers the doubled slash that such joining produces, "//tovane3g/...", next to the
        // single one above.
        host.route(std::string("/") + path, [version](const Request&) { return Reply::text(200, version); });
    }
    // Failed lookups also go out through Reply::json; the "status" field in the body tells them
    // apart, with 0 for an answered lookup.
    host.route("tovane3g/remote/wr/searchAddressList.wr?action=getAddressByBaiduMapForLatLng",
               [](const Request& r) { return Reply::json(reverseGeocode(r)); });
    host.route("tovane3g/remote/wr/searchAddressList.wr?action=getLatLngByBaiduMapForAddress",
               [](const Request& r) { return Reply::json(forwardGeocode(r)); });
}

} // namespace hostsim
