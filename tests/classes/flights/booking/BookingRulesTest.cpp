/*
 * Checks the rules a booking must pass before submission: the passenger mix, head counts, ages,
 * documents and contact details. A table of cases builds a booking each, runs
 * checkReservationInfoInfact and compares the text of the NamedException, if one is thrown, with
 * the expected refusal. Ages are worked out from fixed flight dates under a manual clock, so the
 * boundaries do not move with the real date. Further tests cover duplicate passengers, the lists
 * collected for missing birth dates and elderly passengers, and the travel permit warning.
 */
#include <functional>

#include <gtest/gtest.h>

#include "classes/common/DeviceCalendar.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/NamedException.h"
#include "classes/flights/booking/FlightHelper.h"
#include "classes/flights/booking/SpecialPassengerApply.h"
#include "platform/foundation/Clock.h"
#include "tests/classes/flights/booking/BookingFixtures.h"
#include "tests/support/SharedState.h"

namespace {
using namespace bookingtest;

// Today is fixed; the outbound flight leaves 30 days later, the return a year after that.
const std::string kToday = "2027-01-15";
// Birth dates below are counted back from this departure, not from today.
const std::string kOut = "2027-02-14";
const std::string kBack = "2028-02-14";

// Gives 18 characters: a 6-digit prefix, the birth date and a fixed tail. "2015-02-14" becomes
// "110101201502140011". The tail is not computed, so people born on the same day share a number.
std::string idNumber(const std::string& born) { // born "yyyy-MM-dd"
    return "110101" + born.substr(0, 4) + born.substr(5, 2) + born.substr(8, 2) + "0011";
}

// `build` is a function so that a booking is made right before its check: bookings start from the
// shared OrderInfo, and adding a passenger may itself throw.
struct RuleCase {
    const char* name;
    std::function<std::shared_ptr<OrderInfo>()> build;
    std::string refusal; // "" when the booking passes
    std::string exceptionName = "";
};

std::shared_ptr<OrderInfo> domestic(std::initializer_list<Passenger::Ptr> people, const std::string& cabin = "Y") {
    auto o = booking(flight(kOut, "1", cabin));
    add(*o, people);
    return o;
}

std::shared_ptr<OrderInfo> roundTrip(const std::string& area, std::initializer_list<Passenger::Ptr> people) {
    auto o = booking(flight(kOut, area), flight(kBack, area));
    add(*o, people);
    return o;
}

// The number sets both the name and the birth date, which keeps adults distinct for the duplicate
// check. adult(1) is born 1997-02-13, adult(2) a day earlier.
Passenger::Ptr adult(int n) { return domesticAdult("成人" + std::to_string(n), idNumber(shift(kOut, -30, -n))); }
Passenger::Ptr child(int n, const std::string& born) { return domesticChild("儿童" + std::to_string(n), 2, born); }
Passenger::Ptr infant(int n, const std::string& born) { return domesticChild("婴儿" + std::to_string(n), 3, born); }

// Adds people one at a time, because addPassenger compares a newcomer with those already in the
// list.
std::shared_ptr<OrderInfo> adults(int n, bool promotion = false, const std::string& cabin = "Y") {
    auto o = booking(flight(kOut, "1", cabin));
    o->isActiveCabin = promotion;
    for (int i = 0; i < n; ++i) add(*o, {adult(i)});
    return o;
}

const std::string kMix = "一个成人最多允许带一个婴儿加一个儿童或两个儿童!";
const std::string kChildAge = "儿童年龄必须大于2周岁（含）小于12周岁！";
const std::string kInfantAge = "婴儿年龄必须大于10天小于2周岁！";
const std::string kAdultAge = "成人年龄必须大于12周岁（含）！";
// 2022-02-14, a child of exactly 5 at departure. It has to stay below kOut, as constants in one
// source file are initialised in the order they are written.
const std::string kChild5 = shift(kOut, -5);

class BookingRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Pins "now" before a booking is built, so rules that look at today's date see kToday.
        clock.setWallNow(*DeviceCalendar::parse(kToday, "yyyy-MM-dd"));
        // The expected refusals are the Chinese texts. Setting the language here also undoes the
        // switch to English made by one of the tests.
        InternationalUtil::setUserlanguage("zh-Hans");
    }
    void TearDown() override { lanyu::testing::dropShared<OrderInfo>(); }
    foundation::ScopedManualClock clock;
};

TEST_F(BookingRulesTest, FirstBrokenRuleIsTheOneShown) {
    // Limits are tested from both sides: 12 and 13 persons, 2 and 3 adults on a special fare,
    // infants of 9 and 10 and of 730 and 731 days. A promotion lifts both head counts, and a
    // lower-case "p" counts as the special fare. Where a booking breaks two rules, the expected
    // text shows which is checked first.
    const std::vector<RuleCase> cases = {
        {"one adult, child and infant", [] { return domestic({adult(1), child(1, kChild5), infant(1, shift(kOut, -1))}); }, ""},
        {"one adult, two infants", [] { return domestic({adult(1), infant(1, shift(kOut, -1)), infant(2, shift(kOut, -1))}); }, kMix},
        {"one adult, three children", [] { return domestic({adult(1), child(1, kChild5), child(2, kChild5), child(3, kChild5)}); }, kMix},
        {"two adults, two children, two infants",
         [] {
             // The allowance grows with the adults: two of them may bring one child and one infant
             // each.
             return domestic({adult(1), adult(2), child(1, kChild5), child(2, kChild5), infant(1, shift(kOut, -1)),
                              infant(2, shift(kOut, -1))});
         },
         ""},
        {"a child without an adult", [] { return domestic({child(1, kChild5)}); }, "请先添加成人，再添加儿童或婴儿。"},
        {"no passenger at all", [] { return domestic({}); }, "请填写乘机人信息！"},
        {"12 persons", [] { return adults(12); }, ""},
        {"13 persons", [] { return adults(13); }, "一张订单最多预订12人！"},
        {"13 persons on a promotion fare", [] { return adults(13, true); }, ""},
        {"special fare, 2 adults", [] { return adults(2, false, "P1"); }, ""},
        {"special fare, 3 adults", [] { return adults(3, false, "p"); }, "每个会员号每次限购2张特价舱机票！"},
        {"special fare, 3 adults, promotion", [] { return adults(3, true, "P"); }, ""},
        {"adult exactly 12 by identity number",
         [] { return domestic({domesticAdult("张三", idNumber(shift(kOut, -12)))}); }, ""},
        {"adult a day short of 12",
         [] { return domestic({domesticAdult("张三", idNumber(shift(kOut, -12, 1)))}); }, kAdultAge},
        {"15-character identity number read as 19yyMMdd",
         [] { return domestic({domesticAdult("张三", "110101" + std::string("900101") + "123")}); }, ""},
        {"16-character identity number", [] { return domestic({domesticAdult("张三", "1101011990010112")}); },
         "请输入正确的身份证号码！"},
        {"identity number whose birth date is no date",
         [] { return domestic({domesticAdult("张三", "110101" + std::string("19991340") + "0011")}); },
         "请输入正确的身份证号码！"},
        {"passport holder without a birth date",
         [] {
             // No birth date can be read from a passport number, and by default that is accepted;
             // the next case sets isNeedCheckBirthday and is refused.
             auto p = domesticAdult("张三", "E12345678");
             p->cardType = 2;
             return domestic({p});
         },
         ""},
        {"passport holder without a birth date, birth date demanded",
         [] {
             auto p = domesticAdult("张三", "E12345678");
             p->cardType = 2;
             auto o = domestic({p});
             o->isNeedCheckBirthday = true;
             return o;
         },
         "请填写正确的出生日期！"},
        {"domestic child 12 at departure", [] { return domestic({adult(1), child(1, shift(kOut, -12))}); }, kChildAge},
        {"domestic child 11, 12 before the return",
         [] { return roundTrip("1", {adult(1), child(1, shift(kOut, -12, 1))}); }, ""},
        {"international child 11, 12 before the return",
         [] {
             // Born 2015-02-15, the child is one day short of 12 on the way out but 12 on the
             // return of 2028-02-14. International bookings count the return date as well; the
             // domestic case above passes with the same birth date.
             return roundTrip("3", {foreigner("SMITH", "JOHN", 1, shift(kOut, -30)),
                                    foreigner("SMITH", "AMY", 2, shift(kOut, -12, 1))});
         },
         kChildAge},
        {"infant 9 days", [] { return domestic({adult(1), infant(1, shift(kOut, 0, -9))}); }, kInfantAge},
        {"infant 10 days", [] { return domestic({adult(1), infant(1, shift(kOut, 0, -10))}); }, ""},
        {"infant 730 days", [] { return domestic({adult(1), infant(1, shift(kOut, 0, -730))}); }, ""},
        {"infant 731 days", [] { return domestic({adult(1), infant(1, shift(kOut, 0, -731))}); }, kInfantAge},
        {"gender before issuing country",
         [] {
             // Gender "0" means not chosen. The issuing country is missing too, so the gender text
             // shows the order of the checks.
             auto p = foreigner("SMITH", "JOHN", 1, shift(kOut, -30));
             p->gender = "0";
             p->countryOfIssue = "";
             auto o = booking(flight(kOut, "3"));
             add(*o, {p});
             return o;
         },
         "请选择乘机人的性别！"},
        {"no passenger phone, after every passenger passed",
         [] { return domestic({domesticAdult("张三", idNumber(shift(kOut, -30)), ""), child(1, kChild5)}); },
         "请至少填写一名乘机人的联系电话，以便发生特殊情况时能及时通知乘机人！"},
        {"a passenger fails before the missing phone",
         [] { return domestic({domesticAdult("张三", idNumber(shift(kOut, -30)), ""), child(1, shift(kOut, -12))}); },
         kChildAge},
        {"contact without a phone",
         [] {
             auto o = domestic({adult(1)});
             // A single space must count as no phone. This refusal also carries an exception name,
             // unlike the others in the table.
             o->booker->workTel = " ";
             return o;
         },
         "请填写联系人姓名与联系电话！", "Booker: checkBookerRules:"},
        {"no fare chosen",
         [] {
             auto o = domestic({adult(1)});
             o->fromFlight->chooseCabin.reset();
             return o;
         },
         "非法参数！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each case, so both stay empty when nothing is thrown, which is how a passing
        // booking is expected to look.
        std::string refusal, name;
        try {
            // Built inside the try block, so a refusal thrown while adding passengers is compared
            // like one from the check itself.
            auto o = c.build();
            EXPECT_TRUE(o->checkReservationInfoInfact());
        } catch (const NamedException& e) {
            refusal = e.reason();
            name = e.name();
        }
        EXPECT_EQ(refusal, c.refusal);
        EXPECT_EQ(name, c.exceptionName);
    }
}

TEST_F(BookingRulesTest, TheSamePersonTwiceIsRefusedAndTheListKept) {
    auto o = domestic({adult(1)});
    // Same name and birth date as adult(1), hence the same document number, but a separate object:
    // the match is on content, not on the pointer.
    auto again = domesticAdult("成人1", idNumber(shift(kOut, -30, -1)));
    try {
        o->addPassenger(again, nullptr);
        FAIL() << "a second passenger with the same document and name was accepted";
    } catch (const NamedException& e) {
        EXPECT_EQ(e.reason(), "您的乘机人列表中已有相同证件号与姓名的乘客！");
    }
    EXPECT_EQ(o->firstPassengers->size(), 1u);
    // Editing an entry into another entry's person is refused the same way; past the end is no entry.
    add(*o, {adult(2)});
    // Entry 1 may not become the person in entry 0, while the last line lets entry 0 take the same
    // data: an entry is not compared with itself.
    EXPECT_THROW(o->modifyPassenger(1, again), NamedException);
    EXPECT_EQ((*o->firstPassengers)[1]->name, "成人2");
    // With two entries, index 2 is just past the end. It and -1 return false instead of throwing.
    EXPECT_FALSE(o->modifyPassenger(2, adult(3)));
    EXPECT_FALSE(o->modifyPassenger(-1, adult(3)));
    EXPECT_TRUE(o->modifyPassenger(0, again));
}

TEST_F(BookingRulesTest, SideStepsFindMissingBirthDatesAndElderlyPassengersInChineseOnly) {
    auto o = domestic({adult(1), adult(2)});
    (*o->firstPassengers)[1]->isOld = true;
    (*o->firstPassengers)[1]->age = 75;
    // Adults made from an identity number have no birthday field, so both are collected in
    // emptyBirthdayPassengers by this call.
    EXPECT_TRUE(o->isMissBirthday());
    EXPECT_EQ(o->emptyBirthdayPassengers->size(), 2u);
    ASSERT_TRUE(o->isExistOldPassenger());
    const auto record = (*o->oldPassengers)[0]->toJson();
    EXPECT_EQ(record["userName"], "成人2");
    EXPECT_EQ(record["userAge"], "75");
    // The booking is one way, so this flag is "0" and the return flight number stays empty.
    EXPECT_EQ(record["isWF"], "0");
    EXPECT_EQ(record["retFlyNum"], "");
    InternationalUtil::setUserlanguage("en");
    // Clears the list found under Chinese; otherwise the last check could not tell an old result
    // from a new one.
    o->oldPassengers.reset();
    EXPECT_FALSE(o->isExistOldPassenger());
    EXPECT_FALSE(o->oldPassengers.has_value());
}

TEST_F(BookingRulesTest, TravelPermitWarningOnlyOnRegionalLegs) {
    // Area "2" on the way out and "1" on the way back, so one booking shows both answers. The last
    // argument picks the leg, with true for the outbound flight.
    auto o = booking(flight(kOut, "2"), flight(kBack, "1"));
    EXPECT_TRUE(FlightHelper::getShowCardTypePrompt(o.get(), 2, true).has_value());
    EXPECT_FALSE(FlightHelper::getShowCardTypePrompt(o.get(), 2, false).has_value());
    // Same regional leg, but document type 1 brings no warning, so leg and document both matter.
    EXPECT_FALSE(FlightHelper::getShowCardTypePrompt(o.get(), 1, true).has_value());
}
} // namespace
