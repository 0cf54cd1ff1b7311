// The strip of passenger cards on the product choice screen and the seat map page, with host
// lists of many passengers: the pictures the screen holds follow the covers the strip shows,
// and a seat picked makes one card again, not one per passenger.
#include <gtest/gtest.h>

#include "classes/flights/products/IncrementSelectSeatViewController.h"
#include "classes/flights/products/IncrementServiceSelectViewController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "tests/classes/flights/products_after/ProductsAfterFixture.h"

namespace {
using nlohmann::json;
using hostsim::Reply;
using hostsim::SubOrderHost;

std::string passenger(int i) { return "旅客" + std::to_string(i); }

// n passengers of one segment, each offered an insurance.
json offersFor(int n) {
    json persons = json::array();
    for (int i = 0; i < n; ++i) {
        // One offer per passenger is enough: its text is what the test looks for to see that the
        // centred passenger's offers are shown.
        const json insurance = {{"xTypeId", "1"}, {"selectType", 0}, {"selectDefault", "0"}, {"price", "20"},
                                {"displayContent", "航空意外险"}};
        // The name field holds a name and an index joined by a semicolon, such as "旅客7;7". The
        // cards must show only the part before it.
        persons.push_back({{"personName", passenger(i) + ";" + std::to_string(i)},
                           {"personTickets", json::array({{{"orderHeadId", "H" + std::to_string(1000 + i)},
                                                           {"ticketType", 1},
                                                           {"xprods", json::array({insurance})}}})}});
    }
    return {{"persons", persons}};
}

// The seat page's passengers; keys of equal length keep the reply's order.
json seatPersonsFor(int n) {
    json persons = json::array();
    for (int i = 0; i < n; ++i)
        persons.push_back({{"personName", passenger(i)}, {"orderHeadId", "H" + std::to_string(1000 + i)}, {"seatNo", ""}});
    return persons;
}

// The bytes of every picture the views below `view` hold.
std::size_t pictureBytes(const ui::View& view) {
    std::size_t bytes = 0;
    // The cast gives null for views that are not image views; those add nothing themselves, but
    // their subviews are still visited.
    if (const auto* shown = dynamic_cast<const ui::ImageView*>(&view)) {
        // Counts what is held, not what is visible, so a picture kept by a cover that has left the
        // strip still adds to the sum.
        if (shown->image()) bytes += shown->image()->pixels().size();
        if (shown->highlightedImage()) bytes += shown->highlightedImage()->pixels().size();
        for (const auto& frame : shown->animationImages()) bytes += frame.pixels().size();
    }
    for (const auto& sub : view.subviews()) bytes += pictureBytes(*sub);
    return bytes;
}

// A 160 by 60 point card's picture at the screen's scale.
std::size_t cardBytes() {
    const auto scale = static_cast<std::size_t>(ui::Screen::scale());
    // Four bytes per pixel. At a scale of 2 the card is 320 by 120 pixels, which makes 153600
    // bytes.
    return 160 * scale * 60 * scale * 4;
}

// Covers with a picture, and the centred cover's text.
struct StripSeen {
    std::size_t drawn = 0;
    std::string centred;
};
StripSeen seen(const OpenFlow& strip) {
    StripSeen out;
    for (const auto& cover : strip.openFlowView()->covers()) {
        const auto& picture = std::static_pointer_cast<ui::ImageView>(cover)->image();
        if (picture && !picture->isEmpty()) ++out.drawn;
        // The selected cover is taken as the centred one. If none is selected the text stays
        // empty, and the comparison with a passenger's name fails.
        if (cover->accessibilitySelected()) out.centred = cover->visibleText();
    }
    return out;
}

// The 320-point strip shows the centred 160-point card and part of each neighbour.
constexpr std::size_t kCoversOnScreen = 3;

class PassengerStrip : public productsafter::ProductScreensFixture {
protected:
    std::shared_ptr<IncrementServiceSelectViewController> openChoice() {
        auto choice = std::make_shared<IncrementServiceSelectViewController>();
        choice->setOrderNo(productsafter::kRoundTrip);
        choice->setMoneyClassId("0");
        // Pushed without animation, then left to settle, so the reply has arrived when the caller
        // looks at the screen. A reply meant for this screen must therefore be queued before this
        // method is called.
        app->nav->push(choice, false);
        idle();
        return choice;
    }
    // Stops at the first swipe that fails. Zero swipes succeed at once, which the first seat pick
    // relies on.
    bool swipeLeft(const std::shared_ptr<OpenFlow>& strip, int times) {
        for (int i = 0; i < times; ++i)
            if (!d().swipe(strip->openFlowView(), ui::SwipeLeft)) return false;
        return true;
    }
};

TEST_F(PassengerStrip, TheOffersScreenHoldsThePicturesOfTheCoversOnScreenHoweverManyPassengers) {
    std::vector<std::size_t> held;
    for (const int n : {40, 160}) {
        SCOPED_TRACE(n);
        // Despite its name, failNext is used here to hand the next request a normal reply, one
        // with n passengers.
        subOrders->failNext(SubOrderHost::kOffersPath, Reply::json(offersFor(n)));
        auto choice = openChoice();
        ASSERT_TRUE(choice->openFlow()) << d().dump();
        ASSERT_EQ(choice->openFlow()->viewArray().size(), static_cast<std::size_t>(n));
        StripSeen strip = seen(*choice->openFlow());
        EXPECT_EQ(strip.centred, passenger(0));
        // The first card has nothing to its left, so one cover fewer than usual is drawn.
        EXPECT_EQ(strip.drawn, 2u) << "the first card and its right neighbour";

        // Each swipe moves on by one card, so seven end on index 7, where both neighbours exist
        // and the strip is full.
        ASSERT_TRUE(swipeLeft(choice->openFlow(), 7)) << d().lastError();
        strip = seen(*choice->openFlow());
        EXPECT_EQ(strip.centred, passenger(7)) << "the covers read as their cards";
        EXPECT_EQ(strip.drawn, kCoversOnScreen);
        ASSERT_TRUE(d().find(passenger(8))) << "the neighbour shows\n" << d().dump();
        EXPECT_TRUE(d().find("航空意外险")) << "the centred passenger's offers";
        const std::size_t bytes = pictureBytes(*choice->view());
        // At a scale of 2 the limit is 3 * 153600 + 65536 = 526336 bytes. The extra 64 KiB leaves
        // room for the screen's other pictures, but not for a fourth card.
        EXPECT_LE(bytes, kCoversOnScreen * cardBytes() + 64 * 1024) << "covers that left let their pictures go";
        held.push_back(bytes);

        // Going back removes this screen, so the next round opens its own on the same starting
        // page.
        ASSERT_TRUE(d().back()) << d().lastError();
        idle();
    }
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0], held[1]) << "four times the passengers hold the same pictures";
}

TEST_F(PassengerStrip, ASeatPickedMakesOnlyThatPassengersCardAgain) {
    std::vector<std::size_t> held;
    for (const int n : {40, 160}) {
        SCOPED_TRACE(n);
        openChoice();
        // Queued after the choice screen has loaded and before the tap that asks for the seats, so
        // the right request takes it.
        subOrders->failNext(SubOrderHost::kSeatsPath, Reply::json(seatPersonsFor(n)));
        ASSERT_TRUE(d().tap("选择座位")) << d().lastError() << d().dump();
        idle();
        // Null if another screen is on top, which the check below reports before anything is
        // dereferenced.
        auto seats = std::dynamic_pointer_cast<IncrementSelectSeatViewController>(top());
        ASSERT_TRUE(seats && seats->openFlow()) << d().dump();
        auto strip = seats->openFlow();
        ASSERT_EQ(strip->viewArray().size(), static_cast<std::size_t>(n));

        // Picks for the first passenger and, two swipes on, for the third.
        const struct {
            int swipes;
            const char* link;
            int index;
            std::string card;
        } picks[] = {{0, "12A ￥30", 0, passenger(0) + " 12A"}, {2, "12B ￥30", 2, passenger(2) + " 12B"}};
        for (const auto& pick : picks) {
            SCOPED_TRACE(pick.link);
            ASSERT_TRUE(swipeLeft(strip, pick.swipes)) << d().lastError();
            // A copy, because the array is read again after the pick and compared entry by entry;
            // a reference would compare the new cards with themselves.
            const auto before = strip->viewArray();
            ASSERT_TRUE(d().tapLink(pick.link)) << d().lastError() << d().dump();
            const auto& after = strip->viewArray();
            ASSERT_EQ(after.size(), before.size());
            std::vector<int> remade;
            for (std::size_t i = 0; i < after.size(); ++i)
                if (after[i] != before[i]) remade.push_back(static_cast<int>(i));
            // Exactly one entry may differ. An empty list would mean the card never got its seat,
            // a longer one that other passengers' cards were made again.
            EXPECT_EQ(remade, std::vector<int>{pick.index});
            const StripSeen shown = seen(*strip);
            EXPECT_EQ(shown.centred, pick.card) << "the rebuilt strip keeps the passenger";
            EXPECT_LE(shown.drawn, kCoversOnScreen);
        }
        // Two seats at ￥30 each, so both picks count towards the total and the second does not
        // replace the first.
        EXPECT_EQ(seats->meatCost()->text(), "￥60.0");
        held.push_back(pictureBytes(*seats->view()));

        // Two steps back, from the seat page to the choice screen and then off it, so the next
        // round starts clean.
        ASSERT_TRUE(d().back()) << d().lastError();
        idle();
        ASSERT_TRUE(d().back()) << d().lastError();
        idle();
    }
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0], held[1]) << "four times the passengers hold the same pictures";
}

} // namespace
