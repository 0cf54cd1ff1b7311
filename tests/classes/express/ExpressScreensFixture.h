/*
 * Puts the express form on a simulated device and offers the steps a person takes on it: opening,
 * filling, choosing, ticking and submitting. Tests derive from the fixture and call openForm
 * first, because the steps that fill and submit work on the `form` member it sets. Each step
 * scrolls its target into view and lets the screen settle, so the next one starts from a resting
 * screen. The steps report failures through GoogleTest, and an ASSERT inside one ends that step
 * but not the test that called it.
 */
#pragma once
// The express screens on a device with a manual clock, against the express fixture's host: the
// form opened and filled the way a person fills it.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "classes/express/ExpressDeliveryViewController.h"
#include "classes/express/MyExpressesViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "tests/classes/express/ExpressFixture.h"
#include "tests/support/ScreenHost.h"

namespace expresstest {

class ExpressScreensFixture : public ExpressFixture {
protected:
    // The base goes first, so the host answers and the traveller is signed in before a screen
    // exists. TearDown runs the other way round and removes the screens before the shared objects
    // and the host.
    void SetUp() override {
        ExpressFixture::SetUp();
        app = std::make_unique<lanyu::testing::ScreenHost>();
        app->driver.settle();
    }
    void TearDown() override {
        app.reset();
        ExpressFixture::TearDown();
    }
    ui::testing::Driver& d() { return app->driver; }
    std::shared_ptr<ui::ViewController> top() { return app->nav->topViewController(); }
    std::string alertMessage() {
        auto alert = ui::Application::shared().visibleAlert();
        return alert ? alert->message() : std::string();
    }
    // The alert's message, then it is closed ("" when none came).
    std::string takeAlert() {
        // The outcome of the wait is left unused: a missing alert gives "", and the caller's
        // comparison reports it.
        d().waitUntil([&] { return ui::Application::shared().visibleAlert() != nullptr; }, 5);
        const std::string m = alertMessage();
        if (!m.empty()) {
            EXPECT_TRUE(d().tapAlertButton("确定")) << d().lastError();
        }
        d().settle();
        return m;
    }
    void idle() { ASSERT_TRUE(lanyu::testing::waitUntilIdle(d())) << d().dump(); }

    std::shared_ptr<ExpressDeliveryViewController> openForm() {
        form = std::make_shared<ExpressDeliveryViewController>();
        app->nav->push(form, false);
        d().settle();
        // The destination arrives after the form is shown; submitting earlier would meet a form
        // without it.
        EXPECT_TRUE(d().waitUntil([&] { return form->toCity().has_value(); })) << d().dump();
        idle();
        return form;
    }
    // Scrolls the form so that the view stands in its upper part, as a person would.
    void bringIntoView(const std::shared_ptr<ui::View>& v) {
        auto s = form->mainScrollView();
        // `y` is the distance from the visible top. A view 30 high at 420 with offset 0 lies
        // outside the band from 10 to 200, so dy is 320 and the view lands at 100.
        const double y = v->frame().y() - s->contentOffset().y;
        if (y >= 10 && y + v->frame().height() <= 200) return;
        double dy = y - 100;
        // Keeps the scroll within the content: if only 250 points are left, dy becomes 250 and
        // that view lands at 170. At the very end dy is 0 and no scroll is attempted.
        dy = std::clamp(dy, s->minContentOffset().y - s->contentOffset().y, s->maxContentOffset().y - s->contentOffset().y);
        if (dy != 0) {
            EXPECT_TRUE(d().scroll(s, dy)) << d().lastError();
        }
        d().settle();
    }
    // Replaces the text of the field of that tag.
    void setField(int tag, const std::string& text) {
        auto field = form->fieldWithTag(tag);
        bringIntoView(field);
        ASSERT_TRUE(d().clearText(field)) << d().lastError() << d().dump();
        if (!text.empty()) {
            ASSERT_TRUE(d().type(field, text)) << d().lastError();
        }
        d().settle();
    }
    // A tap on the form's blank margin ends editing.
    void dismissKeyboard() {
        // The tap is given in content coordinates. With offset 200 and the frame moved to -50, the
        // sum is 354, which appears at 354 - 200 - 50 = 104, the same height as with an unmoved
        // form.
        auto s = form->mainScrollView();
        // 40 points below the navigation bar, wherever the keyboard has moved the form.
        EXPECT_TRUE(d().tapAt(s, {313, s->contentOffset().y + 104 - s->frame().y()})) << d().lastError();
        d().settle();
    }
    // The field opens an editor screen instead of taking text, so a keyboard left open by another
    // field is dismissed first. The text reaches the form through the confirm button.
    void writeDescription(const std::string& text) {
        dismissKeyboard();
        auto field = form->fieldWithTag(ExpressDeliveryViewController::kObjectDescription);
        bringIntoView(field);
        ASSERT_TRUE(d().tap(field)) << d().lastError();
        d().settle();
        ASSERT_EQ(top()->className(), "DeliveryObjectDescriptionViewController") << d().dump();
        ASSERT_TRUE(d().clearText(d().findById("objectDescription"))) << d().lastError();
        if (!text.empty()) {
            ASSERT_TRUE(d().type(d().findById("objectDescription"), text)) << d().lastError();
        }
        ASSERT_TRUE(d().tap("确 定")) << d().lastError() << d().dump();
        d().settle();
    }
    // `name` must be the text of a row in the list; selecting it returns to the form without a
    // confirm step.
    void chooseCredential(const std::string& name) {
        dismissKeyboard();
        auto field = form->fieldWithTag(ExpressDeliveryViewController::kCredentialType);
        bringIntoView(field);
        ASSERT_TRUE(d().tap(field)) << d().lastError();
        d().settle();
        ASSERT_EQ(top()->className(), "CredentialListViewController");
        ASSERT_TRUE(d().selectRow(name)) << d().lastError();
        d().settle();
    }
    // Leaves the terms unticked and the document type at its default, the identity card, which the
    // 18-digit number fits. A test that wants to send must call tickTerms as well.
    void fillValid(const std::string& goods = "鲜花") {
        using F = ExpressDeliveryViewController;
        setField(F::kObjectName, goods);
        setField(F::kObjectWeight, "3");
        writeDescription("新鲜花束");
        setField(F::kReceiverName, "李云飞");
        setField(F::kCredentialNumber, "110101198805200024");
        setField(F::kReceiverPhone, "13900139000");
        setField(F::kSenderName, "张晓岚");
        setField(F::kSenderPhone, "13800138000");
    }
    void tapSubmit() {
        dismissKeyboard();
        bringIntoView(form->subjectButton());
        ASSERT_TRUE(d().tap(form->subjectButton())) << d().lastError() << d().dump();
        d().settle();
    }
    void tickTerms() {
        bringIntoView(form->provisionButton());
        ASSERT_TRUE(d().tap(form->provisionButton())) << d().lastError();
        d().settle();
    }

    // Declared before the screens, so it exists before they are built and is destroyed after them.
    foundation::ScopedManualClock clock;
    std::unique_ptr<lanyu::testing::ScreenHost> app;
    std::shared_ptr<ExpressDeliveryViewController> form;
};

} // namespace expresstest
