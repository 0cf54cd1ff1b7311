// Default departure and arrival cities, remembered cities per language, and the load check.
#include <gtest/gtest.h>

#include "classes/account/User.h"
#include "classes/refdata/route/AirlinesPicker.h"
#include "tests/classes/refdata/routes/RefdataTestSupport.h"

namespace {

using refdatatest::setLanguage;

class DefaultCities : public ::testing::Test {
protected:
    void SetUp() override { load(refdatatest::smallNetwork()); }
    // Works on the shared picker, so a test may call it again to put another network in place of
    // the one from SetUp. The check comes before parsing because it drops a network held for
    // another language.
    void load(const refdatatest::ReplyBuilder& b) {
        auto picker = AirlinesPicker::initSingletonInstance();
        picker->isMemoryDataEmpty(); // ties the network to the current language
        picker->parseDataForAirline(b.body());
    }
    // Dereferences the lookup without a check, so the code must be in the loaded network. The city
    // is returned by value, and a test may change it without touching the network.
    DestCity city(const char* code) { return *AirlinesPicker::initSingletonInstance()->airlines()->getCityInfoByThreeCode(code); }
};

TEST_F(DefaultCities, DepartureFromSavedThenLocatedThenFirst) {
    EXPECT_EQ(AirlinesPicker::getDefaultFromCity()->threeCode, "PEK"); // first hot city

    // The located text is longer than the city's name: 上海 is found inside it, and this now
    // outranks the first hot city.
    User::sharedInstance()->setLocateCityName("上海市浦东新区");
    EXPECT_EQ(AirlinesPicker::getDefaultFromCity()->threeCode, "SHA");

    DestCity gone("拉萨", "Lhasa", "LXA", "LS"); // saved cities are offered even when no longer served
    AirlinesPicker::recordUserFromCity(gone);
    // The located Shanghai is still set here, so getting Lhasa back shows that a saved city
    // outranks a located one.
    auto saved = AirlinesPicker::getDefaultFromCity();
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, gone);
    EXPECT_EQ(AirlinesPicker::getPreference("FROM_CITY.AREA_NAME"), "");
}

TEST_F(DefaultCities, ArrivalRules) {
    const DestCity beijing = city("PEK");
    // Nothing saved: the departure's first destination (hot Shanghai).
    EXPECT_EQ(AirlinesPicker::getDefaultToCity(beijing)->threeCode, "SHA");

    AirlinesPicker::recordUserToCity(city("CAN"));
    EXPECT_EQ(AirlinesPicker::getDefaultToCity(beijing)->threeCode, "CAN");
    // A saved arrival equal to the departure gives the first destination instead.
    AirlinesPicker::recordUserToCity(beijing);
    EXPECT_EQ(AirlinesPicker::getDefaultToCity(beijing)->threeCode, "SHA");
    // An arrival is still saved at this point, but without a departure none is offered.
    EXPECT_FALSE(AirlinesPicker::getDefaultToCity(std::nullopt));

    setLanguage("zh-Hant"); // always Kaohsiung, even from Kaohsiung
    DestCity kaohsiung("高雄", "GaoXiong", "KHH", "GX");
    auto khh = AirlinesPicker::getDefaultToCity(kaohsiung);
    ASSERT_TRUE(khh);
    EXPECT_EQ(khh->threeCode, "KHH");
    // The argument was built from names and codes alone, so this value shows that the result is
    // the picker's own Kaohsiung and not the departure handed back.
    EXPECT_EQ(khh->contryName, "GAT");
}

TEST_F(DefaultCities, PreferencesArePerLanguageAndAbsentFieldsRemoveKeys) {
    DestCity shanghai = city("SHA");
    AirlinesPicker::recordUserFromCity(shanghai);
    EXPECT_EQ(AirlinesPicker::getPreference("FROM_CITY.AREA_NAME"), "GN");
    // Recording the same city again without its area must remove the stored "GN"; otherwise the
    // new record would be mixed with a leftover of the old one. The code stays, as it is still
    // present.
    shanghai.areaName.clear();
    AirlinesPicker::recordUserFromCity(shanghai);
    EXPECT_EQ(AirlinesPicker::getPreference("FROM_CITY.AREA_NAME"), "");
    EXPECT_EQ(AirlinesPicker::getPreference("FROM_CITY.CODE"), "SHA");
    EXPECT_EQ(AirlinesPicker::dataFilePath().filename(), "UserPreferenceData_zh-Hans");

    // The file name ends in the language, so English starts without a saved city. Switching back
    // finds the Chinese record untouched.
    setLanguage("en");
    EXPECT_EQ(AirlinesPicker::getPreference("FROM_CITY.CODE"), "");
    setLanguage("zh-Hans");
    EXPECT_EQ(AirlinesPicker::getPreference("FROM_CITY.CODE"), "SHA");
}

TEST_F(DefaultCities, DeliveryDepartsFromShaEvenWhenOnlyPudongIsListed) {
    EXPECT_EQ(AirlinesPicker::getDefaultFromCityForDelivery()->name, "上海");

    auto b = refdatatest::smallNetwork();
    // Shanghai is now listed under PVG. The delivery departure must still carry SHA, so its code
    // cannot simply be copied from the listed city.
    b.city("2", "Shanghai 上海 SH PVG GN CN", true);
    load(b);
    auto sha = AirlinesPicker::getDefaultFromCityForDelivery();
    ASSERT_TRUE(sha);
    EXPECT_EQ(sha->threeCode, "SHA");
    EXPECT_EQ(sha->name, "上海");
}

TEST_F(DefaultCities, DeliveryDestinationsAreDomesticOnly) {
    auto b = refdatatest::smallNetwork();
    // Guangzhou has no routes in the small network. This one gives it a single destination that is
    // not hot, which the fallback to the first letter needs.
    b.city("4", "Chengdu 成都 CD CTU GN CN").route("广州", {"成都"});
    load(b);
    const std::optional<DestCity> none;
    struct Case {
        const char* name;
        std::optional<DestCity> from;
        const char* first;                 // "" for none
        // Beijing shows both rules: its letters are G and S, yet the first destination is SHA,
        // since a hot city goes before letter order. Its route to HKG counts in checkFromCity but
        // adds no letter here.
        std::vector<std::string> letters;  // of the destination directory; empty for none
    } cases[] = {
        // Hot destinations first; Shanghai's flight to Tokyo is no delivery destination.
        {"Beijing", city("PEK"), "SHA", {"G", "S"}},
        {"Shanghai", city("SHA"), "PEK", {"B"}},
        // No hot city among the destinations: the first letter's first city.
        {"Guangzhou", city("CAN"), "CTU", {"C"}},
        {"no routes", city("CTU"), "", {}},
        {"absent", none, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto first = AirlinesPicker::getFristInternalToCityByFromCity(c.from);
        EXPECT_EQ(first ? first->threeCode : "", c.first);
        auto directory = AirlinesPicker::getToCitysForDelivery(c.from);
        std::vector<std::string> letters;
        // A missing directory leaves letters empty, so the cases without routes or without a
        // departure expect an empty list.
        if (directory) {
            EXPECT_TRUE(directory->international.empty());
            for (const auto& [letter, list] : directory->domestic) letters.push_back(letter);
        }
        EXPECT_EQ(letters, c.letters);
    }
}

TEST_F(DefaultCities, CheckingADepartureCityAgainstItsRoutes) {
    const std::optional<DestCity> none;
    struct Case {
        // Routes are looked up from the departure's side, so a route has to be listed under that
        // city to count. If either city is absent the answer is false.
        std::optional<DestCity> from, to;
        bool served;
    } cases[] = {
        {city("PEK"), city("SHA"), true},
        {city("PEK"), city("HKG"), true}, // abroad counts too
        {city("SHA"), city("CAN"), false},
        {city("CAN"), city("PEK"), false}, // no routes from Guangzhou
        {none, city("SHA"), false},
        {city("PEK"), none, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.from ? c.from->threeCode : "-") + ">" + (c.to ? c.to->threeCode : "-"));
        EXPECT_EQ(AirlinesPicker::checkFromCity(c.from, c.to), c.served);
    }
}

TEST_F(DefaultCities, LanguageChangeDropsTheNetworkAtTheNextCheck) {
    auto picker = AirlinesPicker::initSingletonInstance();
    EXPECT_FALSE(picker->isMemoryDataEmpty());
    setLanguage("en");
    // The check itself does the dropping: it notices that the language differs from the one the
    // network was loaded for, and airlines() is empty afterwards. Going back to the first language
    // therefore needs a new load.
    EXPECT_TRUE(picker->isUnloadinglocalAirlines());
    EXPECT_FALSE(picker->airlines());
    setLanguage("zh-Hans"); // the earlier language's network is not kept either
    EXPECT_TRUE(picker->isMemoryDataEmpty());
}

// A plain TEST, so the fixture's load does not run. Each lookup must then give an empty result,
// and the route check false, instead of relying on a network being there.
TEST(DefaultCitiesUnloaded, NothingLoadedNothingSavedNothingLocated) {
    EXPECT_FALSE(AirlinesPicker::getDefaultFromCity());
    EXPECT_FALSE(AirlinesPicker::getDefaultToCity(DestCity("北京", "Beijing", "PEK", "BJ")));
    EXPECT_FALSE(AirlinesPicker::getThreeCodeByCityName("北京"));
    EXPECT_FALSE(AirlinesPicker::getDefaultFromCityForDelivery());
    const DestCity beijing("北京", "Beijing", "PEK", "BJ");
    EXPECT_FALSE(AirlinesPicker::getToCitysForDelivery(beijing));
    EXPECT_FALSE(AirlinesPicker::getFristInternalToCityByFromCity(beijing));
    EXPECT_FALSE(AirlinesPicker::checkFromCity(beijing, beijing));
}

TEST(LocatedCity, MatchesByNameEnglishNameOrContainedName) {
    // The directory is built by hand and passed in, so matching is tested without a loaded
    // network. One city sits in each half, which shows that both the domestic and the
    // international lists are searched.
    CityDirectory d;
    d.domestic["B"] = {DestCity("北京", "Beijing", "PEK", "BJ")};
    d.international["x"] = {DestCity("东京", "Tokyo2", "TYO", "DJ")};
    EXPECT_EQ(AirlinesPicker::locationToDestCity(d, "北京")->threeCode, "PEK");
    EXPECT_EQ(AirlinesPicker::locationToDestCity(d, "BEIJING")->threeCode, "PEK");
    // Matches Tokyo2 although the case differs and the number has a leading zero, so digits are
    // compared by value and not character by character.
    EXPECT_EQ(AirlinesPicker::locationToDestCity(d, "tokyo02")->threeCode, "TYO");
    // The listed name has to be contained in the located text: 北京 is part of this address, while
    // 上海市 below contains neither listed name.
    EXPECT_EQ(AirlinesPicker::locationToDestCity(d, "北京市朝阳区")->threeCode, "PEK");
    EXPECT_FALSE(AirlinesPicker::locationToDestCity(d, "上海市"));
    EXPECT_FALSE(AirlinesPicker::locationToDestCity(d, ""));
}

} // namespace
