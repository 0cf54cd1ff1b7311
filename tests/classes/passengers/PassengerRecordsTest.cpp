/*
 * Checks the passenger records without a host: how they are read from JSON, compared, archived and
 * cached, and how document types, countries and form values are looked up. Records are built by
 * hand or through the parsers, then compared field by field. The cache tests depend on the
 * signed-in user, whose id names the cache file, so they call signIn() before touching it. User,
 * the language and the document-type sources are shared between tests, so a test that changes them
 * sets them afresh or puts them back.
 */
#include <filesystem>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "classes/account/User.h"
#include "classes/common/InternationalUtil.h"
#include "classes/passengers/CardType.h"
#include "classes/passengers/CardTypeModel.h"
#include "classes/passengers/Country.h"
#include "classes/passengers/FrequentFlyer.h"
#include "classes/passengers/FrequentFlyerCache.h"
#include "classes/passengers/NewPassengerModel.h"
#include "classes/passengers/NewPassengerName.h"
#include "classes/passengers/PassengerTypeList.h"
#include "platform/foundation/Sandbox.h"
#include "tests/support/FullDisk.h"
#include "tests/support/SharedState.h"

namespace {
using nlohmann::json;

// Starts from a reset User so nothing of an earlier traveller remains. The user id matters most
// here, because the cache derives its file name from it.
void signIn(const std::string& userId) {
    User::reset();
    auto u = User::sharedInstance();
    u->setUserId(userId);
    u->setLoginId("13800138000");
    u->setIsLoggedIn(true);
}

// Fills just the fields a domestic adult is compared by, plus the flag that deleteDataFromNet()
// goes by.
FrequentFlyer domestic(const char* name, const char* no, bool fromNet = false) {
    FrequentFlyer f;
    f.isDomesticRoute = true;
    f.type = 1;
    f.nameCN = name;
    f.cardType1 = "1";
    f.cardNo1 = no;
    f.isFromNet = fromNet;
    return f;
}

TEST(FrequentFlyerTest, ListElementGivesTypeAndBirthDate) {
    struct Case {
        json element;
        int type;
        std::optional<std::string> birthdate;
    };
    // An unknown or missing passengerType becomes 1, and a number is read like a string. A birth
    // date that is blank or "NULL" is taken from the identity number when cardType1 is "1". With
    // 18 digits, 110101 19900101 1234 gives 1990-01-01. With 15 digits, 110101 900101 123 has a
    // two-digit year and gets 19 in front. With 16 digits nothing can be cut out and the result is
    // empty. Another card type leaves the date absent, and a date that is already there is kept as
    // it stands.
    const Case cases[] = {
        {{{"passengerType", "4"}}, 1, std::nullopt},
        {json::object(), 1, std::nullopt},
        {{{"passengerType", "2"}}, 2, std::nullopt},
        {{{"passengerType", 3}}, 3, std::nullopt},
        {{{"birthdate", ""}, {"cardType1", "1"}, {"cardNo1", "110101199001011234"}}, 1, "1990-01-01"},
        {{{"birthdate", ""}, {"cardType1", "1"}, {"cardNo1", "110101900101123"}}, 1, "1990-01-01"},
        {{{"birthdate", ""}, {"cardType1", "1"}, {"cardNo1", "1101011990010112"}}, 1, ""},
        {{{"birthdate", "NULL"}, {"cardType1", "1"}, {"cardNo1", "110101199001011234"}}, 1, "1990-01-01"},
        {{{"birthdate", ""}, {"cardType1", "2"}, {"cardNo1", "110101199001011234"}}, 1, std::nullopt},
        {{{"birthdate", "19850304"}, {"cardType1", "1"}, {"cardNo1", "110101199001011234"}}, 1, "19850304"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element.dump());
        auto f = FrequentFlyer::initWithDic(c.element);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->type, c.type);
        EXPECT_EQ(f->birthdate, c.birthdate);
        // The element does not say which route it belongs to, so the flag stays false until
        // someone sets it.
        EXPECT_FALSE(f->isDomesticRoute);
    }
    // An element that is not an object gives no record at all, rather than a blank one.
    EXPECT_FALSE(FrequentFlyer::initWithDic(json::array()));
}

TEST(FrequentFlyerTest, SamePassengerByTheArgumentsForm) {
    FrequentFlyer intl;
    intl.cardType2 = "2", intl.cardNo2 = "E123", intl.nationality = "cn", intl.familyNameEN = "Li",
    intl.personalNameEN = "Lei";
    // Letter case is ignored for nationality and names, so "cn" and "CN" still match, but one
    // different digit in the card number makes another passenger.
    FrequentFlyer other = intl;
    other.nationality = "CN", other.familyNameEN = "LI";
    EXPECT_TRUE(intl.isEqual(other));
    other.cardNo2 = "E124";
    EXPECT_FALSE(intl.isEqual(other));

    // The argument is a domestic child, so name and birth date decide. The card number "110" on
    // the other record plays no part, although that record is an adult's.
    FrequentFlyer child;
    child.isDomesticRoute = true, child.type = 2, child.nameCN = "小明", child.birthdate = "2018-01-01";
    FrequentFlyer anyone = domestic("小明", "110");
    anyone.birthdate = "2018-01-01";
    EXPECT_TRUE(anyone.isEqual(child));

    // A field missing from the argument no longer stands for any value.
    FrequentFlyer noBirth = child;
    noBirth.birthdate.reset();
    EXPECT_FALSE(anyone.isEqual(noBirth));
    // An absent name does not match a present one, even with equal card numbers. Two absent names
    // do match, so a record still equals itself.
    FrequentFlyer noName = domestic("", "110");
    noName.nameCN.reset();
    EXPECT_FALSE(domestic("张三", "110").isEqual(noName));
    EXPECT_TRUE(noName.isEqual(noName));
}

// The key a list of passengers drops repeats by agrees with isEqual() for every pair of
// records, whichever is the argument: case, blank and absent fields, each form.
TEST(FrequentFlyerTest, TheLikenessKeyAgreesWithSamePassenger) {
    // Four names, three cards, two types and two routes give 48 records, compared below as 2304
    // ordered pairs.
    std::vector<FrequentFlyer> records;
    for (const char* name : {"张三", "Zhang", "ZHANG", ""})
        for (const char* card : {"110", "E1", ""})
            for (int type : {1, 2})
                for (bool domesticRoute : {true, false}) {
                    FrequentFlyer f = domestic(name, card);
                    // An empty name is dropped from nameCN but stays as an empty string in
                    // familyNameEN, so both absent and blank values are covered.
                    if (!*name) f.nameCN.reset();
                    f.type = type, f.isDomesticRoute = domesticRoute;
                    f.birthdate = type == 1 ? "2018-01-01" : "";
                    f.cardType2 = "2", f.cardNo2 = card, f.familyNameEN = name, f.personalNameEN = "Lei";
                    records.push_back(f);
                }
    // Both keys are taken in the form of b, the argument, just as isEqual() compares by its
    // argument's form. Taking each key in its own record's form would compare different sets of
    // fields. Both orders of a pair come up, because the two loops run over the same list.
    for (const auto& a : records)
        for (const auto& b : records)
            ASSERT_EQ(a.isEqual(b), a.likenessKey(b) == b.likenessKey(b))
                << a.likenessKey(a) << " / " << b.likenessKey(b);
}

TEST(FrequentFlyerTest, ArchiveKeepsTheFieldsButNotTheCount) {
    FrequentFlyer f = domestic("张三", "110101199001011234", true);
    f.gender = 2, f.age = 36, f.isOld = true, f.auditStatus = "1", f.custNumSum = "5";
    // The round trip keeps numbers, flags and texts. custNumSum is left out of the archive, and a
    // field that was absent comes back absent, not as an empty string.
    FrequentFlyer back = FrequentFlyer::decode(f.encode());
    EXPECT_EQ(back.nameCN, f.nameCN);
    EXPECT_EQ(back.cardNo1, f.cardNo1);
    EXPECT_EQ(back.gender, 2);
    EXPECT_EQ(back.age, 36);
    EXPECT_TRUE(back.isOld && back.isFromNet && back.isDomesticRoute);
    EXPECT_FALSE(back.custNumSum);
    EXPECT_FALSE(back.familyNameEN);
}

TEST(FrequentFlyerCacheTest, InsertReplacesInPlaceAndNetEntriesCanBeDropped) {
    signIn("U1001");
    auto cache = FrequentFlyerCache::getInstance();
    EXPECT_TRUE(cache->readData().empty());
    // Net and local entries alternate, so the later removal has to skip over one it must keep.
    ASSERT_TRUE(cache->writeData({domestic("甲", "1", true), domestic("乙", "2"), domestic("丙", "3", true)}));
    // Same name and card number, so this counts as the same passenger. Only the telephone differs,
    // and it takes no part in the comparison.
    FrequentFlyer edited = domestic("乙", "2");
    edited.tel = "13900000000";
    cache->insertFrequentFlyer(edited);
    auto list = cache->readData();
    ASSERT_EQ(list.size(), 3u);
    // The edited entry keeps its place at index 1 and the one after it does not move.
    EXPECT_EQ(list[1].tel, "13900000000");
    EXPECT_EQ(list[2].nameCN, "丙");

    // A passenger not yet in the list goes to the end. Dropping the net entries 甲 and 丙 then
    // leaves 乙 and 丁 in their old order.
    cache->insertFrequentFlyer(domestic("丁", "4"));
    cache->deleteDataFromNet();
    list = cache->readData();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].nameCN, "乙");
    EXPECT_EQ(list[1].nameCN, "丁");

    cache->modifyFrequentFlyer(domestic("戊", "5"), 7); // outside: the file stays
    cache->modifyFrequentFlyer(domestic("戊", "5"), 0);
    EXPECT_EQ(cache->readData()[0].nameCN, "戊");

    struct stat st{};
    ASSERT_EQ(::stat(cache->cacheFile()->c_str(), &st), 0);
    // The file holds identity numbers, so only its owner may read or write it. The mask strips the
    // file-type bits from st_mode.
    EXPECT_EQ(st.st_mode & 0777, 0600);
}

// A refused write leaves the file whole, without that change: it is still read as it stands.
// Only a refused whole list is remembered (the file lacks it, whatever single change it takes
// after), until a whole list is written. A file that cannot be read gives nothing.
TEST(FrequentFlyerCacheTest, ARefusedWriteLeavesTheFileReadableAndOnlyARefusedWholeListIsRemembered) {
    // This user id differs from the other tests', so the cache starts without a file.
    signIn("U1002");
    auto cache = FrequentFlyerCache::getInstance();
    // Reduces a list to its names for comparison. No list and an empty list both come out empty
    // here, so the cases where nothing may be read check readKept() directly.
    auto names = [](const std::optional<std::vector<FrequentFlyer>>& list) {
        std::vector<std::string> out;
        if (list)
            for (const auto& f : *list) out.push_back(f.nameCN.value_or(""));
        return out;
    };
    EXPECT_FALSE(cache->readKept()) << "no file yet";
    ASSERT_TRUE(cache->writeData({domestic("甲", "1", true)}));
    EXPECT_EQ(names(cache->readKept()), std::vector<std::string>{"甲"});
    {
        // Writes are refused for as long as this object lives. The check on held() makes sure the
        // disk really is full, since otherwise the refusals below would prove nothing. The block
        // ends before the file is read again.
        lanyu::testing::FullDisk full;
        ASSERT_TRUE(full.held());
        EXPECT_FALSE(cache->insertFrequentFlyer(domestic("乙", "2")));
        EXPECT_FALSE(cache->modifyFrequentFlyer(domestic("丙", "3"), 0));
    }
    // The two refused single changes are simply lost and leave no mark.
    EXPECT_FALSE(cache->refusedWholeList());
    EXPECT_EQ(names(cache->readKept()), std::vector<std::string>{"甲"});
    {
        lanyu::testing::FullDisk full;
        ASSERT_TRUE(full.held());
        EXPECT_FALSE(cache->writeData({domestic("甲", "1", true), domestic("丁", "4", true)}));
    }
    EXPECT_TRUE(cache->refusedWholeList());
    EXPECT_EQ(names(cache->readKept()), std::vector<std::string>{"甲"});
    // This change fits on the disk and is saved after 甲, but it does not bring back 丁 from the
    // refused list, so the mark must stay.
    EXPECT_TRUE(cache->insertFrequentFlyer(domestic("戊", "5")));
    EXPECT_TRUE(cache->refusedWholeList()) << "丁 is still missing";
    EXPECT_EQ(names(cache->readKept()), (std::vector<std::string>{"甲", "戊"}));
    // Any whole list that is written clears the mark, even a shorter one, because the file then
    // matches what was last handed over.
    ASSERT_TRUE(cache->writeData({domestic("甲", "1", true)}));
    EXPECT_FALSE(cache->refusedWholeList());

    { std::FILE* f = std::fopen(cache->cacheFile()->c_str(), "w"); std::fputs("junk", f); std::fclose(f); }
    // An unreadable file gives no value here, whereas readData() turns the same case into an empty
    // list.
    EXPECT_FALSE(cache->readKept());
    cache->deleteData();
}

// The user id becomes the front of the file name, so an empty id or one with a slash, dots or a
// space gives no file name. Without one, a write is refused and a read is empty.
TEST(FrequentFlyerCacheTest, OnlyASafeUserIdNamesAFile) {
    auto cache = FrequentFlyerCache::getInstance();
    for (const char* id : {"", "../U1", "U1/x", "U 1"}) {
        SCOPED_TRACE(id);
        signIn(id);
        EXPECT_FALSE(cache->cacheFile());
        EXPECT_FALSE(cache->writeData({domestic("甲", "1")}));
        EXPECT_TRUE(cache->readData().empty());
    }
    signIn("U1001");
    EXPECT_EQ(cache->cacheFile()->filename(), "U1001frequentFlyerCache.txt");
    // A file that is not an archive reads as an empty list.
    std::filesystem::create_directories(cache->cacheFile()->parent_path());
    { std::FILE* f = std::fopen(cache->cacheFile()->c_str(), "w"); std::fputs("junk", f); std::fclose(f); }
    EXPECT_TRUE(cache->readData().empty());
}

TEST(CardTypeTest, RecordsAndLookupById) {
    // The id arrives as a string and is stored as a number. The code is read from the key
    // catdTypeCode, and an entry that says cardTypeCode instead ends up without a code.
    CardType t = CardType::getInstanceWithDic({{"cardTypeId", "2"}, {"cardTypeName", "护照"}, {"catdTypeCode", "PP"}});
    EXPECT_EQ(t.cardTypeId, 2);
    EXPECT_EQ(t.cardTypeCode, "PP");
    EXPECT_FALSE(CardType::getInstanceWithDic({{"cardTypeCode", "PP"}}).cardTypeCode);

    int localAsked = 0;
    // An empty list is still an answer: the lookup stops there, finds no id 2 and does not ask the
    // second source. Only a missing list lets it go on.
    CardType::setBookingSources({[] { return std::optional<CardType::List>(CardType::List{}); },
                                 [&](const std::string&) {
                                     ++localAsked;
                                     return std::optional<CardType::List>();
                                 }});
    EXPECT_FALSE(CardType::getCardTypeById(2, "100"));
    EXPECT_EQ(localAsked, 0);
    // Here the first source has nothing, so the second is asked by route. Both entries have id 1
    // and the first one wins. The route is used as the name, which shows that "001" was passed
    // through.
    CardType::setBookingSources({[] { return std::optional<CardType::List>(); },
                                 [](const std::string& route) {
                                     return std::optional<CardType::List>(
                                         {CardType::getInstanceWithId(1, route, "first"),
                                          CardType::getInstanceWithId(1, route, "second")});
                                 }});
    auto found = CardType::getCardTypeById(1, "001");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->cardTypeCode, "first");
    EXPECT_EQ(found->cardTypeName, "001");
    CardType::setBookingSources({});

    Country c = Country::getInstanceWithDic({{"code", "CN"}, {"name", "中国"}, {"nameEN", "China"}});
    EXPECT_EQ(c.countryCode, "CN");
    EXPECT_EQ(c.countryNameEN, "China");
    // Dropping the shared object forces a new one, whose country list is absent until it is
    // filled.
    lanyu::testing::dropShared<PassengerTypeList>();
    EXPECT_FALSE(PassengerTypeList::shareTance()->countryList);
}

TEST(CardTypeTest, TheOlderModelReadsBothKindsAlike) {
    // The id is a number here and must come out as the string "2", unlike CardType, which turns
    // ids into numbers.
    const json entry = {{"cardTypeId", 2}, {"cardTypeName", "护照"}, {"catdTypeCode", "PP"}};
    for (const auto& m : {CardTypeModel::initWithGuoNeiDic(entry), CardTypeModel::initWithGuoWaiDic(entry)}) {
        EXPECT_EQ(m.cardTypeId, "2");
        EXPECT_EQ(m.cardTypeName, "护照");
        EXPECT_EQ(m.catdTypeCode, "PP");
    }
    EXPECT_FALSE(CardTypeModel::initWithGuoNeiDic({{"cardTypeCode", "PP"}}).catdTypeCode);
}

TEST(NewPassengerModelTest, FormTitlesFollowTheLanguageOfTheCall) {
    // The same object is kept across the language switches, so the titles must be looked up at
    // each call and not stored when it is made.
    auto names = NewPassengerName::sharedInstance();
    InternationalUtil::setUserlanguage("zh-Hans");
    ASSERT_EQ(names->DomesticList().size(), 5u);
    ASSERT_EQ(names->InternationalList().size(), 10u);
    EXPECT_EQ(names->DomesticList()[2], "证件号码");
    EXPECT_EQ(names->InternationalList()[8], "国籍");
    InternationalUtil::setUserlanguage("en");
    EXPECT_NE(names->DomesticList()[2], "证件号码");
    // The language is shared by the whole program, so it is put back for the tests that follow.
    InternationalUtil::setUserlanguage("zh-Hans");
}

TEST(NewPassengerModelTest, LookupsGenderDatesAndKeyboards) {
    // Both entries have the same name with different ids. The lookup returns "7", so the last
    // match wins, unlike getCardTypeById(), which takes the first.
    const json types = json::array({{{"cardTypeId", "1"}, {"cardTypeName", "身份证"}},
                                    {{"cardTypeId", "7"}, {"cardTypeName", "身份证"}}});
    EXPECT_EQ(NewPassengerModel::getcardTypeIdFromeCardTypeName("身份证", types), "7");
    EXPECT_FALSE(NewPassengerModel::getcardTypeIdFromeCardTypeName("护照", types));
    const json countries = json::array({{{"code", "CN"}, {"nameEN", "China"}}});
    EXPECT_EQ(NewPassengerModel::getCountryCodeFromCountryName("China", countries), "CN");
    EXPECT_EQ(NewPassengerModel::getCountryNameFromCountryCode("CN", countries), "China");
    // Country names are matched exactly, including letter case.
    EXPECT_FALSE(NewPassengerModel::getCountryCodeFromCountryName("china", countries));

    EXPECT_EQ(NewPassengerModel::getGenderIDFromGenderName("男"), "1");
    // The female name, an empty one and an absent one all give "2", so a missing gender is not
    // reported as an error.
    for (const auto& name : {std::optional<std::string>("女"), std::optional<std::string>(""),
                             std::optional<std::string>()})
        EXPECT_EQ(NewPassengerModel::getGenderIDFromGenderName(name), "2");

    // Accepts eight digits that form a real date: 19900101 becomes 1990-01-01. A date that already
    // has dashes is refused, and so is 19901301, whose month would be 13.
    EXPECT_EQ(NewPassengerModel::dateReplaceString("19900101"), "1990-01-01");
    EXPECT_FALSE(NewPassengerModel::dateReplaceString("1990-01-01"));
    EXPECT_FALSE(NewPassengerModel::dateReplaceString("19901301"));
    // One keyboard type per form field: five here match the five domestic titles, and ten below
    // match the ten international ones.
    EXPECT_EQ(NewPassengerModel::getGuoNeiKeyType(), (std::vector<int>{1, 1, 4, 1, 14}));
    EXPECT_EQ(NewPassengerModel::getGuoWaiKeyType().size(), 10u);
}

TEST(NewPassengerModelTest, IndexLettersOfPlaceNames) {
    NewPassengerModel m;
    // Austria is given twice and listed once. Letters are sorted, and so are the names under a
    // letter.
    auto index = m.returnPassengerCityListFromDic({"Austria", "Zambia", "Albania", "Austria"});
    EXPECT_EQ(index["keyArray"], json::array({"A", "Z"}));
    EXPECT_EQ(index["nameArray"][0], json::array({"Albania", "Austria"}));
    // The first characters of 长沙, 重庆 and 厦门 have more than one reading. As place names they begin
    // with C, C and X, where a character-by-character reading could file them under Z or S.
    auto chinese = m.returnPassengerCityListFromDic({"长沙", "重庆", "厦门", "北京"});
    EXPECT_EQ(chinese["keyArray"], json::array({"B", "C", "X"}));
    EXPECT_EQ(chinese["nameArray"][1].size(), 2u);
    EXPECT_EQ(chinese["nameArray"][2], json::array({"厦门"}));
}

} // namespace
