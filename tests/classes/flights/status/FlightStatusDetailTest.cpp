// The flight-status detail through the driver, opened from a number query: following at most
// five flights, the progress bar on the manual clock, and the weather at each end.
#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

#include "classes/flights/status/DynamicDetailViewController.h"
#include "classes/flights/status/FlightDynamicDataCenter.h"
#include "hostsim/protocol/FlightStatusRoutes.h"
#include "hostsim/sample/Images.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Toast.h"
#include "tests/classes/flights/status/StatusHost.h"
#include "tests/support/BundlePictures.h"

namespace {
using nlohmann::json;
using statustest::StatusHost;

// The total and the flown time are JSON values, so a test can pass a number, a string such as
// "7200" or a negative. The record has an actual departure, 08:05, and an empty actual arrival;
// CaptionsAfterAMinute reads its two captions from that.
json flight(const std::string& no, int code, json total, json timed) {
    return {{"flightNo", no},          {"flightCompany", "岚羽航空"}, {"logoName", "岚羽航空"},
            {"flightState", "起飞"},   {"flightStatusCode", code},    {"totalFlightTime", std::move(total)},
            {"flightTimed", std::move(timed)}, {"totalMileage", "1200"},  {"flightDepTimePlan", "08:00"},
            {"flightDesTimePlan", "10:00"}, {"flightDepTime", "08:05"},  {"flightDesTime", ""}};
}


// The fixture reaches the detail as a user does: number query, row of the result list, detail. Any
// step that fails gives a null pointer, which each test asserts before using the detail.
class DetailTest : public ::testing::Test {
protected:
    std::shared_ptr<DynamicDetailViewController> openDetail(StatusHost& s, const json& record) {
        // The status path answers with this one record whatever number is asked. Calling
        // openDetail again sets the route anew, which is how a test shows a changed record.
        s.h.host.route("", hostsim::kFlightStatusPath, hostsim::Reply::json({{"statusCode", "Y"},
                                                                          {"flightDynamicList", json::array({record})},
                                                                          {"airLinehashMap", {{"岚羽航空", "LY"}}}}));
        // The home is opened only on the first call. On later calls with the same host the caller
        // must have gone back to it, because the number query is typed there.
        if (!s.home && !s.open()) return nullptr;
        if (!s.searchNumber(record["flightNo"].get<std::string>())) return nullptr;
        if (!s.d().selectRow(record["flightNo"].get<std::string>())) return nullptr;
        s.idle();
        return std::dynamic_pointer_cast<DynamicDetailViewController>(s.top());
    }
    static std::vector<std::string> toasts() {
        std::vector<std::string> out;
        // Place and duration are checked for each visible toast, so the tests need to compare only
        // the texts.
        for (const auto& t : ui::Toast::visibleToasts()) {
            EXPECT_EQ(t.place, "center");
            EXPECT_EQ(t.duration, 1.0);
            out.push_back(t.text);
        }
        return out;
    }
};

TEST_F(DetailTest, AtMostFiveFlightsAreFollowed) {
    StatusHost s;
    // Each entry ends with "|", so the first string holds four flights and the second five. LY1234
    // becomes the fifth in the first round and would be the sixth in the second.
    for (const auto& [followed, accepted] : {std::pair{"A1|A2|A3|A4|", true}, std::pair{"A1|A2|A3|A4|A5|", false}}) {
        SCOPED_TRACE(followed);
        FlightDynamicDataCenter::saveAttentFlightString(followed);
        auto detail = openDetail(s, flight("LY1234", 0, 7200, 0));
        ASSERT_TRUE(detail) << s.d().dump();
        EXPECT_EQ(detail->title(), "LY1234");
        // Tag 1 goes with the caption that offers to follow, tag 2 with the one that offers to
        // cancel.
        EXPECT_EQ(detail->attentButton()->tag(), 1);
        ASSERT_TRUE(s.d().tap("关注航班"));
        if (accepted) {
            EXPECT_EQ(FlightDynamicDataCenter::attentFlightString(), std::string(followed) + "LY1234|");
            EXPECT_EQ(toasts(), std::vector<std::string>{"关注成功"});
            EXPECT_EQ(detail->attentButton()->tag(), 2);
            EXPECT_EQ(detail->attentButton()->titleForState(ui::StateNormal), "取消关注");
        } else {
            EXPECT_EQ(s.takeAlert(), "最多可以关注5个航班哟！");
            EXPECT_EQ(FlightDynamicDataCenter::attentFlightString(), followed) << "nothing saved";
            EXPECT_EQ(detail->attentButton()->tag(), 1);
        }
        // A toast lasts 1.0 second, so 1.5 seconds clear it before the next round. The two steps
        // back leave the detail and then the list, as openDetail expects to start from the home.
        s.d().advance(1.5);
        ASSERT_TRUE(s.d().back());
        ASSERT_TRUE(s.d().back());
        s.idle();
    }
}

// A follow that cannot be stored (a full disk, a file that cannot be replaced) is said, never
// shown as done.
TEST_F(DetailTest, AFollowThatIsNotStoredIsSaid) {
    StatusHost s;
    auto detail = openDetail(s, flight("LY1234", 0, 7200, 0));
    ASSERT_TRUE(detail) << s.d().dump();
    // The file's place is taken by a folder with content: it cannot be replaced.
    std::filesystem::create_directories(foundation::Sandbox::documents() / FlightDynamicDataCenter::kAttentFile / "x");
    ASSERT_TRUE(s.d().tap("关注航班"));
    EXPECT_EQ(s.takeAlert(), "关注未能保存，请检查存储空间后重试");
    EXPECT_TRUE(toasts().empty());
    // After the failed save the button must still offer to follow; a changed tag or caption would
    // claim a follow that is not on disk.
    EXPECT_EQ(detail->attentButton()->tag(), 1);
    EXPECT_EQ(detail->attentButton()->titleForState(ui::StateNormal), "关注航班");
}

TEST_F(DetailTest, UnfollowingRemovesEveryEntryOfTheNumber) {
    StatusHost s;
    // Two entries equal the number, one differs only in case and one is another flight. Both equal
    // ones must go, and the rest keep their order.
    FlightDynamicDataCenter::saveAttentFlightString("LY1234|LY9|LY1234|ly1234|");
    auto detail = openDetail(s, flight("LY1234", 0, 7200, 0));
    ASSERT_TRUE(detail);
    EXPECT_TRUE(detail->isAttentTheFlight());
    ASSERT_TRUE(s.d().tap("取消关注"));
    EXPECT_EQ(FlightDynamicDataCenter::attentFlightString(), "LY9|ly1234|") << "case counts";
    EXPECT_EQ(toasts(), std::vector<std::string>{"取消成功"});
    EXPECT_EQ(detail->attentButton()->tag(), 1);
}

TEST_F(DetailTest, TheBarMovesEachMinuteOnlyWhileUnderWay) {
    struct Case {
        int code;
        json total, timed;
        double share;
        const char *flown, *left;
        bool moves;
    };
    // The bar is 320 points wide and the share is flown time over total: 3600 / 7200 * 320 = 160.
    // A flown time of -1 counts as 0, and a total of 0 gives a share of 0. The first row passes
    // its times as strings, the others as numbers.
    const Case cases[] = {
        {1, "7200", "3600", 160, "已飞行60分钟", "剩余60分钟", true},
        {3, 7200, 7200, 320, "已飞行120分钟", "剩余0分钟", false},
        {1, 7200, -1, 0, "已飞行0分钟", "剩余120分钟", true},
        {1, 0, 0, 0, "已飞行0分钟", "剩余0分钟", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        SCOPED_TRACE(c.timed.dump());
        StatusHost s;
        auto detail = openDetail(s, flight("LY1234", c.code, c.total, c.timed));
        ASSERT_TRUE(detail) << s.d().dump();
        EXPECT_DOUBLE_EQ(detail->rightLabel()->frame().x(), c.share);
        // The right label covers the part still to fly, so it begins at the share and ends at 320.
        // With a share of 160 it is 160 wide.
        EXPECT_DOUBLE_EQ(detail->rightLabel()->frame().width(), 320 - c.share);
        EXPECT_EQ(detail->leftFontLabel()->text(), c.flown);
        EXPECT_EQ(detail->rightFontLabel()->text(), c.left);
        EXPECT_TRUE(detail->ifRun()) << "the timer starts whatever the code";

        // The clock is moved by hand, so a minute passes at once and the tick can be checked
        // exactly.
        s.d().advance(60);
        if (c.moves) {
            // One minute is 60 / 7200 of 320 points, about 2.667. The row that starts at -1 must
            // move by the same amount: counting on from -1 would give 59 / 7200 and miss the
            // tolerance.
            EXPECT_NEAR(detail->rightLabel()->frame().x(), c.share + 19200.0 / 7200, 1e-9);
            EXPECT_NE(detail->leftFontLabel()->text(), c.flown);
            EXPECT_TRUE(detail->ifRun());
            s.d().advance(60);
            EXPECT_NEAR(detail->rightLabel()->frame().x(), c.share + 2 * 19200.0 / 7200, 1e-9);
            // Leaving stops it.
            ASSERT_TRUE(s.d().back());
            EXPECT_FALSE(detail->ifRun());
        } else {
            // Neither code 3 nor a total of 0 keeps the timer. Its first tick ends it and leaves
            // the bar and the captions untouched.
            EXPECT_FALSE(detail->ifRun()) << "the first tick stops it";
            EXPECT_EQ(detail->leftFontLabel()->text(), c.flown);
            EXPECT_DOUBLE_EQ(detail->rightLabel()->frame().x(), c.share);
        }
    }
}

// The trail picture, scaled to 30 points high, keeps its whole length as the right cap and
// starts 5 points shorter than it.
TEST_F(DetailTest, TheTrailStretchesAlongItsLength) {
    // The picture is 20 by 10, so scaling it to a height of 30 makes it 60 wide. The right cap is
    // then 60, and the view starts at 60 - 5 = 55.
    lanyu::testing::addBundlePictures({{"SmallFlight_Trail.png", 20, 10}});
    StatusHost s;
    ASSERT_TRUE(openDetail(s, flight("LY1234", 1, 7200, 0))) << s.d().dump();
    auto trail = std::dynamic_pointer_cast<ui::ImageView>(s.d().findById("progressTrail"));
    ASSERT_TRUE(trail && trail->image()) << s.d().dump();
    EXPECT_EQ(trail->image()->size(), (foundation::Size{60, 30}));
    EXPECT_EQ(trail->image()->capInsets(), (foundation::CapInsets{0, 0, 30, 60}));
    EXPECT_EQ(trail->frame().width(), 55);
}

TEST_F(DetailTest, CaptionsAfterAMinute) {
    StatusHost s;
    auto detail = openDetail(s, flight("LY1234", 1, 7200, 3600));
    ASSERT_TRUE(detail);
    s.d().advance(60);
    // After the tick 3660 seconds are flown, which is 61 minutes, and 3540 are left, which is 59.
    // The flight time stays 7200 / 60 = 120.
    EXPECT_EQ(detail->leftFontLabel()->text(), "已飞行61分钟");
    EXPECT_EQ(detail->rightFontLabel()->text(), "剩余59分钟");
    EXPECT_TRUE(s.d().find("总里程1200公里"));
    EXPECT_TRUE(s.d().find("飞行时间120分钟"));
    EXPECT_TRUE(s.d().find("实际起飞"));
    EXPECT_TRUE(s.d().find("预计到达"));
    // The flight is still under way here, so the timer would go on by itself; it is the memory
    // warning that ends it.
    ui::Application::shared().simulateMemoryWarning();
    EXPECT_FALSE(detail->ifRun());
}

TEST_F(DetailTest, EachEndShowsItsWeatherOnlyWhenComplete) {
    StatusHost s;
    auto record = flight("LY1234", 0, 7200, 0);
    // The first entry belongs to the departure and the second to the arrival. The second has no
    // lowest temperature, and that alone must keep its whole view hidden.
    record["airportWeatherList"] = json::array(
        {{{"description", "晴"}, {"temperatureHighest", "12"}, {"temperatureLowest", "3"},
          {"imgUrl", s.url(std::string(hostsim::kFlightStatusWeatherFolder) + "sunny.png")}},
         {{"description", "多云"}, {"temperatureHighest", "9"}, {"imgUrl", s.url("images/missing.png")}}});
    auto detail = openDetail(s, record);
    ASSERT_TRUE(detail);
    s.idle();
    EXPECT_FALSE(detail->depWetherView()->isHidden());
    EXPECT_TRUE(s.d().find("3℃ - 12℃"));
    EXPECT_FALSE(detail->depWeatherLogo()->isHidden());
    EXPECT_TRUE(detail->desWetherView()->isHidden()) << "no lowest temperature";

    // A failing icon hides only the icon.
    record["airportWeatherList"][1]["temperatureLowest"] = "1";
    // Two steps back lead to the home again, from where openDetail can query the completed record.
    ASSERT_TRUE(s.d().back());
    ASSERT_TRUE(s.d().back());
    detail = openDetail(s, record);
    ASSERT_TRUE(detail);
    s.idle();
    EXPECT_FALSE(detail->desWetherView()->isHidden());
    // The arrival's icon address has no picture behind it, yet the temperatures are complete, so
    // the view shows without its logo.
    EXPECT_TRUE(detail->desWeatherLogo()->isHidden());
}

} // namespace
