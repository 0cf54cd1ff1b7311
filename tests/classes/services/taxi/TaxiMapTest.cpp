// The taxi home: the located position as marks and as the booking's pick-up address.
#include "classes/services/taxi/BaseAnnotation.h"
#include "classes/services/taxi/CustomAnnotation.h"
#include "classes/services/taxi/CustomAnnotationView.h"
#include "classes/services/taxi/HomeBookTaxiVC.h"
#include "classes/services/taxi/StartBookTaixVC.h"
#include "tests/classes/services/taxi/TaxiFixture.h"

namespace taxitest {
namespace {

class TaxiMapTest : public TaxiFixture {
protected:
    std::shared_ptr<HomeBookTaxiVC> openHome() {
        auto home = push(std::make_shared<HomeBookTaxiVC>());
        idle();
        return home;
    }
    static std::size_t marks(HomeBookTaxiVC& home) { return home.customMapview()->annotations().size(); }
};

TEST_F(TaxiMapTest, AFixPlacesBothMarksAndThePickUpAddress) {
    auto home = openHome();
    EXPECT_EQ(home->title(), "预约打车");
    EXPECT_EQ(takeAlert(0.5), "");
    ASSERT_EQ(marks(*home), 2u);
    EXPECT_EQ(model()->startAddress, "北京市");
    EXPECT_TRUE(model()->isLocationSuccess);
    // The map reads the position in single precision, centred with a span of 0.004 degrees.
    const auto region = home->customMapview()->region();
    EXPECT_NEAR(region.center.latitude, kLatitude, 0.01); // moved to the national datum
    EXPECT_EQ(region.center.latitude, static_cast<double>(static_cast<float>(region.center.latitude)));
    EXPECT_EQ(region.span.latitudeDelta, 0.004);
    EXPECT_EQ(home->baseAnnotation()->coordinate(), region.center);
    ASSERT_TRUE(d().find("设为出发地")) << d().dump();
    EXPECT_TRUE(d().find("北京市"));

    // The bubble opens the booking form, which offers the located address.
    ASSERT_TRUE(d().tap(home->customMapview()->viewForAnnotation(home->customAnnotation()))) << d().lastError();
    idle();
    auto form = std::dynamic_pointer_cast<StartBookTaixVC>(top());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->startButton()->currentTitle(), "北京市");
}

TEST_F(TaxiMapTest, AnAddressNotFoundIsReportedAndTheMarksStillCome) {
    model()->startAddress = "earlier";
    host.route(LocationNetwork::kReversePath,
               [](const hostsim::Request&) { return hostsim::Reply::json({{"status", 2}, {"message", "none"}}); });
    auto home = openHome();
    EXPECT_EQ(takeAlert(), "返回数据格式错误");
    EXPECT_EQ(marks(*home), 2u);
    EXPECT_EQ(model()->startAddress, "earlier");
    EXPECT_FALSE(model()->isLocationSuccess);
}

TEST_F(TaxiMapTest, RefusedPermissionShowsTheBareMapAndAnEmptyPickUp) {
    device::LocationSimulator::setUserAllows(false);
    model()->startAddress = "earlier";
    auto home = openHome();
    EXPECT_EQ(takeAlert(0.5), "");
    EXPECT_EQ(marks(*home), 0u);
    ASSERT_TRUE(d().tap("开始预约")) << d().lastError();
    idle();
    auto form = std::dynamic_pointer_cast<StartBookTaixVC>(top());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->startButton()->currentTitle(), "必填项");
    EXPECT_EQ(model()->startAddress, "");
}

TEST_F(TaxiMapTest, ThePinTakesTheBubbleAndComingBackLocatesAgain) {
    auto home = openHome();
    ASSERT_EQ(marks(*home), 2u);
    auto before = home->customAnnotation();
    // The position's mark is the platform's red pin, standing still: no fall, no dragging.
    auto expectStillRedPin = [&] {
        auto pin = std::dynamic_pointer_cast<ui::PinAnnotationView>(home->customMapview()->viewForAnnotation(home->baseAnnotation()));
        ASSERT_TRUE(pin);
        EXPECT_EQ(pin->pinColor(), ui::PinColor::Red);
        EXPECT_FALSE(pin->animatesDrop());
        EXPECT_TRUE(pin->isHighlighted());
        EXPECT_FALSE(pin->isDraggable());
        EXPECT_FALSE(pin->canShowCallout());
    };
    expectStillRedPin();
    auto pin = home->customMapview()->viewForAnnotation(home->baseAnnotation());
    ASSERT_TRUE(pin);
    ASSERT_TRUE(d().tap(pin)) << d().lastError();
    EXPECT_NE(home->customAnnotation(), before);
    EXPECT_EQ(home->customAnnotation()->coordinate(), home->baseAnnotation()->coordinate());
    EXPECT_EQ(marks(*home), 2u);

    // Back from the form, the screen locates again: a new position and address replace the old,
    // also over a pick-up address typed meanwhile.
    ASSERT_TRUE(d().tap("开始预约"));
    idle();
    model()->startAddress = "typed";
    device::LocationSimulator::setCoordinate(31.2304, 121.4737);
    ASSERT_TRUE(d().back());
    idle();
    EXPECT_EQ(model()->startAddress, "上海市");
    EXPECT_TRUE(d().find("上海市")) << "the bubble shows the new address"; // a reused bubble too
    EXPECT_NEAR(home->baseAnnotation()->latitude(), 31.2304, 0.01);
    EXPECT_EQ(marks(*home), 2u);
    expectStillRedPin(); // a pin view taken back from the reuse pool
}

TEST(TaxiBubble, TheOutlineStaysInTheBubbleWithItsPointAtTheFoot) {
    auto bubble = CustomAnnotationView::create(std::make_shared<CustomAnnotation>(0, 0), "customPin");
    ui::GraphicsContext context;
    bubble->drawInContext(context);
    const auto fills = context.opsOfKind(ui::DrawOp::FillPath);
    ASSERT_EQ(fills.size(), 1u);
    double lowest = 0;
    for (const auto& p : fills[0].path.flatten()) {
        EXPECT_TRUE(p.x >= -0.01 && p.x <= 200.01 && p.y >= -0.01 && p.y <= 50.01) << p.x << "," << p.y;
        if (p.y > 42.01) {
            EXPECT_NEAR(p.x, 100, 8.01) << "only the point reaches below the box";
        }
        lowest = std::max(lowest, p.y);
    }
    EXPECT_DOUBLE_EQ(lowest, 50);
}

} // namespace
} // namespace taxitest
