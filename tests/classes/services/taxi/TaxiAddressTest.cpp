// The address choice: suggestions as the traveller types, the history, the promotions and the
// located address, and what each leaves in the booking state.
#include <future>

#include "classes/services/taxi/ChoiceAddressVC.h"
#include "tests/classes/services/taxi/TaxiFixture.h"

namespace taxitest {
namespace {

// Drives the address choice as a traveller would and reads what each pick, typed text or 完成 leaves
// in the shared booking model. A test starts with open, which lays a plain controller beneath the
// screen so that closing has somewhere to return to; closed then compares the top controller with
// the screen that open kept. The helpers wait for idle after acting, so replies have arrived
// before anything is checked. A test that needs a reply still outstanding types through the driver
// instead.
class TaxiAddressTest : public TaxiFixture {
protected:
    std::shared_ptr<ChoiceAddressVC> open(bool start) {
        push(std::make_shared<ui::ViewController>()); // stands for the form below
        auto choice = std::make_shared<ChoiceAddressVC>();
        choice->setIsStartVC(start);
        screen = push(choice);
        idle();
        return screen;
    }
    void typeText(const std::string& text) {
        ASSERT_TRUE(d().type("taxiAddressField", text)) << d().lastError();
        idle();
    }
    void done() {
        ASSERT_TRUE(d().tap("完成")) << d().lastError();
        idle();
    }
    bool closed() { return top() != screen; }

    std::shared_ptr<ChoiceAddressVC> screen;
};

TEST_F(TaxiAddressTest, ASuggestionShowsWithAHyphenAndIsTakenWhole) {
    model()->isAirPort = "5";
    open(true);
    EXPECT_EQ(screen->title(), "出发地");
    typeText("大兴");
    ASSERT_TRUE(screen->isCurrentData());
    ASSERT_TRUE(d().selectRow("北京市-大兴国际机场")) << d().dump();
    EXPECT_EQ(screen->tresults()->text(), "北京市大兴国际机场");
    EXPECT_EQ(model()->startAddress, "北京市大兴国际机场");
    EXPECT_EQ(model()->isAirPort, "6"); // also for the pick-up address
    done();
    EXPECT_TRUE(closed());
}

TEST_F(TaxiAddressTest, APromotionMarksTheBookingAndHistoryLeavesTheMarkAlone) {
    open(false);
    EXPECT_EQ(screen->tresults()->placeholder(), "到哪儿去");
    ASSERT_TRUE(d().find("送机立减10元")) << d().dump();
    ASSERT_TRUE(d().selectRow("北京市大兴国际机场"));
    EXPECT_EQ(model()->endAddress, "北京市大兴国际机场");
    EXPECT_EQ(model()->isAirPort, "5");

    auto m = model();
    m->userName = "林海";
    m->userTel = "13912345678";
    m->startAddress = "北京市东城区东长安街";
    m->saveLocalData();
    m->loadHistoryNow();
    open(true);
    ASSERT_TRUE(d().selectRow("北京市东城区东长安街")) << d().dump();
    // The 5 was left by the promotion row taken above; a suggestion row would have turned it into
    // 6, as the previous test shows.
    EXPECT_EQ(model()->isAirPort, "5");
}

TEST_F(TaxiAddressTest, TypedTextIsCheckedBeforeItIsTaken) {
    open(false);
    typeText("火星大道");
    EXPECT_FALSE(screen->isCurrentData());
    done();
    EXPECT_EQ(takeAlert(), "请输入正确的地址");
    EXPECT_FALSE(closed());
    // Deleting the text brings the promotions back at once.
    ASSERT_TRUE(d().clearText("taxiAddressField"));
    EXPECT_FALSE(screen->isCurrentData());
    EXPECT_EQ(screen->customTableView()->numberOfRowsInSection(0), 2);

    // Typing after taking a row searches again before the text is taken.
    ASSERT_TRUE(d().selectRow("北京市大兴国际机场"));
    ASSERT_TRUE(screen->isBaiduListAddress());
    // Typing appends, so the field now holds the taken address followed by T2, which no longer
    // counts as a row taken from the list.
    typeText("T2");
    EXPECT_FALSE(screen->isBaiduListAddress());
    done();
    EXPECT_EQ(takeAlert(), "请输入正确的地址");
    ASSERT_TRUE(d().clearText("taxiAddressField"));
    typeText("首都国际机场T2");
    done();
    EXPECT_TRUE(closed());
    EXPECT_EQ(model()->endAddress, "首都国际机场T2");
}

TEST_F(TaxiAddressTest, EmptyDoneClearsAndStaleSuggestionsAreDropped) {
    model()->startAddress = "北京市";
    open(true);
    EXPECT_EQ(screen->tresults()->text(), "北京市");
    ASSERT_TRUE(d().clearText("taxiAddressField"));
    done();
    EXPECT_TRUE(closed());
    EXPECT_EQ(model()->startAddress, "");

    // The reply for "北" comes after the one for "北京南": it must not replace it.
    auto gate = std::make_shared<std::promise<void>>();
    // A shared_future can be copied into the route's handler and waited on repeatedly, while a
    // plain future is move-only and yields its value once.
    std::shared_future<void> opened = gate->get_future().share();
    // A failed ASSERT returns from the test early; this destructor then still opens the gate, so
    // the handler holding the reply for 北 is not left waiting.
    struct Release {
        std::shared_ptr<std::promise<void>> gate;
        ~Release() {
            if (gate) gate->set_value();
        }
    } release{gate};
    std::weak_ptr<hostsim::TaxiHost> weakTaxi = taxi;
    host.route(hostsim::TaxiHost::kSearchPath, [weakTaxi, opened](const hostsim::Request& r) {
        if (r.field("query") == "北") opened.wait();
        auto t = weakTaxi.lock();
        return t ? t->search(r) : hostsim::Reply::status(503);
    });
    open(true);
    // typeText would wait for idle here, while the first reply is held back until the gate opens.
    ASSERT_TRUE(d().type("taxiAddressField", "北"));
    ASSERT_TRUE(d().type("taxiAddressField", "京南"));
    ASSERT_TRUE(d().waitUntil([&] { return screen->isCurrentData(); }));
    EXPECT_EQ(screen->customTableView()->numberOfRowsInSection(0), 1);
    // The guard gives up its pointer before the gate is opened by hand, because a second set_value
    // on one promise throws, and here it would throw from a destructor.
    release.gate.reset();
    gate->set_value();
    idle();
    EXPECT_EQ(screen->customTableView()->numberOfRowsInSection(0), 1);
}

TEST_F(TaxiAddressTest, PromotionsThatCannotLoadSayWhyOnce) {
    // The status is 200 and the body valid JSON, but an array, so the alert comes from the shape
    // of the data and not from the transport.
    taxi->failNext(hostsim::TaxiHost::kPromotionsPath, hostsim::Reply::text(200, "[]"));
    open(false);
    EXPECT_EQ(takeAlert(), "返回数据格式错误");
    EXPECT_EQ(takeAlert(0.5), "");
    EXPECT_EQ(screen->customTableView()->numberOfRowsInSection(0), 0);
}

} // namespace
} // namespace taxitest
