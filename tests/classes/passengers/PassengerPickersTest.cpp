// The document-type and country pickers through the UI driver, with booking's lookups stood in.
#include <gtest/gtest.h>

#include "classes/common/InternationalUtil.h"
#include "classes/passengers/CardTypeSelectViewController.h"
#include "classes/passengers/CountrySelectViewController.h"
#include "classes/shell/ClientProviders.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "tests/support/ScreenHost.h"

namespace {

// Stands in for the screen that opens a picker, and is the delegate of both kinds. It stores what
// a callback delivers, so a test can compare the answer after the picker has closed. It is also
// the root of the navigation stack, so finding it on top again proves that the picker popped
// itself.
struct Opener : MyNavigationViewController, CardTypeViewCallBackDelegate, ViewCallBackDelegate {
    void callBack(const CardType& t, const CardType::List& list) override {
        chosenType = t;
        shownTypes = list;
    }
    // The two country callbacks write to separate fields, which shows which one a picker used. A
    // country without a code is stored as an empty string.
    void countryCallBack(const Country& c) override { nationality = c.countryCode.value_or(""); }
    void countryOCICallBack(const Country& c) override { issuedBy = c.countryCode.value_or(""); }
    std::optional<CardType> chosenType;
    CardType::List shownTypes;
    std::string nationality, issuedBy;
};

class PassengerPickersTest : public ::testing::Test {
protected:
    void SetUp() override {
        InternationalUtil::setUserlanguage("zh-Hans");
        opener = std::make_shared<Opener>();
        app = std::make_unique<lanyu::testing::ScreenHost>(opener);
        app->driver.settle();
    }
    // The sources are static and outlive the test, while the lambdas put in them capture the
    // test's locals by reference. Clearing them here keeps a later lookup from calling into locals
    // that are gone.
    void TearDown() override {
        CardType::setBookingSources({});
        CardType::setPickerSources({});
        Country::setBookingSources({});
    }
    // Settling after the animated push lets the screen finish loading before a test looks for rows
    // or texts.
    void open(const std::shared_ptr<ui::ViewController>& picker) {
        app->nav->push(picker, true);
        app->driver.settle();
    }
    static CardType::List types() {
        return {CardType::getInstanceWithId(1, "身份证", "NI"), CardType::getInstanceWithId(2, "护照", "PP")};
    }
    // The first name is left out, so the rows are found by their English name.
    static Country country(const char* code, const char* nameEN) {
        return Country::getInstanceWithCountryCode(code, std::nullopt, nameEN);
    }

    std::shared_ptr<Opener> opener;
    std::unique_ptr<lanyu::testing::ScreenHost> app;
};

TEST_F(PassengerPickersTest, CardTypeGivenListMarksTheCurrentTypeAndAnswersWithIt) {
    int asked = 0;
    // The lookup only counts its calls and never answers. With a list already given, the count
    // must stay 0.
    CardType::setPickerSources({nullptr, [&](const std::string&, auto) { ++asked; }});
    auto picker = std::make_shared<CardTypeSelectViewController>();
    picker->setCallBackDelegate(opener);
    picker->setCardTypeList(types());
    picker->setCardType(CardType::getInstanceWithId(2, "护照", "PP"));
    open(picker);
    // The current type has id 2, which is the second entry of types(), hence row 1 counting from
    // 0.
    EXPECT_EQ(picker->selectedRow(), 1);
    EXPECT_EQ(asked, 0);
    ASSERT_TRUE(app->driver.selectRow("身份证")) << app->driver.lastError();
    app->driver.settle();
    ASSERT_TRUE(opener->chosenType);
    EXPECT_EQ(opener->chosenType->cardTypeId, 1);
    // The callback carries the whole list along with the chosen type, so the opener can keep both.
    EXPECT_EQ(opener->shownTypes.size(), 2u);
    EXPECT_EQ(app->nav->topViewController(), opener);
}

TEST_F(PassengerPickersTest, CardTypeFromBookingsCacheOrNothingFound) {
    CardType::List kept;
    int asked = 0;
    // The first source has nothing, so the picker falls through to the second, which is asked by
    // route and knows "100" alone.
    CardType::setBookingSources({[] { return std::optional<CardType::List>(); },
                                 [](const std::string& route) {
                                     return route == "100" ? std::optional<CardType::List>(types()) : std::nullopt;
                                 }});
    CardType::setPickerSources({[&](const CardType::List& l) { kept = l; },
                                [&](const std::string&, std::function<void(Result<CardType::List>)> answer) {
                                    // The answer comes synchronously, inside the request itself,
                                    // and is a failure.
                                    ++asked;
                                    answer(Failure{"网络连接异常,请稍后再试!", {}});
                                }});
    auto cached = std::make_shared<CardTypeSelectViewController>();
    cached->setCardTypeRequestPragram("100");
    open(cached);
    // Route "100" is found in the cache: the network is not asked, yet the two types are still
    // handed on through the first picker source.
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(kept.size(), 2u);
    EXPECT_TRUE(app->driver.find("护照"));
    // No current type was set, so no row is marked.
    EXPECT_EQ(cached->selectedRow(), -1);
    ASSERT_TRUE(app->driver.back());

    auto missing = std::make_shared<CardTypeSelectViewController>();
    missing->setCardTypeRequestPragram("001");
    open(missing);
    // Route "001" misses the cache, so the network is asked once. Its failure leaves a text in
    // place of the hidden table.
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(app->driver.find("没有查询到证件类型信息"));
    EXPECT_TRUE(missing->dataTableView()->isHidden());
}

// The pickers reach booking's lists from the start, not only once a booking has begun: a picker
// opened first (registration, the loyalty forms) still asks the host.
TEST_F(PassengerPickersTest, BookingsSourcesAreNamedAtStartUp) {
    registerClientProviders();
    EXPECT_TRUE(CardType::pickerSources().networkCardTypes);
    EXPECT_TRUE(CardType::pickerSources().setBookingList);
    EXPECT_TRUE(CardType::bookingSources().localCardTypes);
    EXPECT_TRUE(Country::bookingSources().getCountry);
}

TEST_F(PassengerPickersTest, CountriesAreGroupedByTheirEnglishInitial) {
    auto picker = std::make_shared<CountrySelectViewController>();
    picker->setCallBackDelegate(opener);
    // The countries are given out of order and two share an initial: C, C, A must become the
    // sorted keys A and C.
    picker->setCountryList({country("CN", "China"), country("CA", "Canada"), country("AT", "Austria")});
    open(picker);
    EXPECT_EQ(picker->keys(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(picker->myTableView()->sectionIndexBackgroundColor(), ui::Color::clear());
    ASSERT_TRUE(app->driver.selectRow("Canada")) << app->driver.lastError();
    app->driver.settle();
    EXPECT_EQ(opener->nationality, "CA");
    EXPECT_EQ(app->nav->topViewController(), opener);

    // This picker answers through countryOCICallBack, so issuedBy changes while the nationality
    // chosen above stays "CA".
    auto issue = std::make_shared<CountryOfCardIssueViewController>();
    issue->setCallBackDelegate(opener);
    issue->setCountryList({country("CN", "China")});
    open(issue);
    ASSERT_TRUE(app->driver.selectRow("China"));
    app->driver.settle();
    EXPECT_EQ(opener->issuedBy, "CN");
    EXPECT_TRUE(opener->nationality == "CA");
}

TEST_F(PassengerPickersTest, CountryLookupFillsTheBookingStateOrSaysWhy) {
    Country::List kept;
    // Captured by reference, so setting it later turns the same installed source into a failing
    // one.
    bool fail = false;
    Country::setBookingSources({[&](std::function<void(Result<Country::List>)> answer) {
                                    if (fail) answer(Failure{"网络连接异常,请稍后再试!", {}});
                                    else answer(Country::List{country("JP", "Japan"), country("CN", "China")});
                                },
                                [&](const Country::List& l) { kept = l; }});
    // No list is given, which makes the picker look the countries up and pass them to the second
    // source.
    auto picker = std::make_shared<CountrySelectViewController>();
    open(picker);
    EXPECT_EQ(kept.size(), 2u);
    EXPECT_TRUE(app->driver.find("Japan"));
    ASSERT_TRUE(app->driver.back());

    fail = true;
    auto failing = std::make_shared<CountrySelectViewController>();
    open(failing);
    EXPECT_TRUE(app->driver.find("没有查询到国家信息"));
    ASSERT_TRUE(app->driver.back());
    // On the same failure the nationality picker shows its own text in the page, while this one
    // raises an alert with the failure's message.
    auto issue = std::make_shared<CountryOfCardIssueViewController>();
    open(issue);
    auto alert = ui::Application::shared().visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "网络连接异常,请稍后再试!");
}

} // namespace
