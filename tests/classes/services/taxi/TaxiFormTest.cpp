// The booking form as a traveller fills it: addresses through the address choice, the time from
// the picker, name, phone and, for a number new to the device, the SMS code.
#include <chrono>

#include "classes/common/DeviceCalendar.h"
#include "classes/services/taxi/BookTaxiSuccessVC.h"
#include "classes/services/taxi/ChoiceAddressVC.h"
#include "classes/services/taxi/HomeBookTaxiVC.h"
#include "classes/services/taxi/MyBookTaxiVC.h"
#include "classes/services/taxi/StartBookTaixVC.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Locale.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/TextField.h"
#include "tests/classes/services/taxi/TaxiFixture.h"

namespace taxitest {
namespace {

constexpr const char* kNewPhone = "13912345678";

// Where a person touches the link in the paragraph.
std::optional<ui::Point> taxiLinkPoint(const RichTextLabel& label, const std::string& url) {
    for (double y = 2; y < label.bounds().height(); y += 4)
        for (double x = 1; x < label.bounds().width(); x += 2)
            if (label.linkAt({x, y}) == url) return ui::Point{x, y};
    return std::nullopt;
}

class TaxiFormTest : public TaxiFixture {
protected:
    // The form from the taxi home, over its located pick-up address.
    std::shared_ptr<StartBookTaixVC> openForm() {
        if (!std::dynamic_pointer_cast<HomeBookTaxiVC>(top())) push(std::make_shared<HomeBookTaxiVC>());
        idle();
        EXPECT_EQ(model()->startAddress, "北京市");
        EXPECT_TRUE(d().tap("开始预约")) << d().lastError();
        idle();
        form = std::dynamic_pointer_cast<StartBookTaixVC>(top());
        EXPECT_TRUE(form);
        foundation::Dispatch::waitForBackgroundWork(5);
        d().runUntilIdle();
        return form;
    }
    void chooseDestination() {
        ASSERT_TRUE(d().tap(form->endButton())) << d().lastError();
        idle();
        ASSERT_TRUE(d().selectRow("北京市首都国际机场T3航站楼")) << d().lastError() << d().dump();
        ASSERT_TRUE(d().tap("完成")) << d().lastError();
        d().settle();
        ASSERT_EQ(top(), form);
    }
    void chooseTime(std::chrono::minutes ahead = std::chrono::hours(26)) {
        ASSERT_TRUE(d().tap(form->dateBtn())) << d().lastError();
        ASSERT_TRUE(d().pickDate(form->customDatePicker(), foundation::Clock::current().wallNow() + ahead))
            << d().lastError();
        ASSERT_TRUE(d().tap("確定")) << d().lastError();
        d().settle();
    }
    // Types into the field and leaves it, as a person does by touching the form outside it.
    void fill(const char* id, const std::string& text) {
        ASSERT_TRUE(d().clearText(id)) << d().lastError();
        if (!text.empty()) {
            ASSERT_TRUE(d().type(id, text)) << d().lastError();
        }
        form->hiddenKeyboard(nullptr);
        d().settle();
    }
    void submit() {
        ASSERT_TRUE(d().tap("taxiSubmit")) << d().lastError();
        d().settle();
    }
    std::string submitFor() {
        submit();
        const std::string text = takeAlert();
        idle();
        return text;
    }

    std::shared_ptr<StartBookTaixVC> form;
};

TEST_F(TaxiFormTest, ANewNumberBooksWithItsCodeAndIsKnownNextTime) {
    openForm();
    EXPECT_FALSE(form->codeRowShown());
    chooseDestination();
    EXPECT_EQ(form->endButton()->currentTitle(), "北京市首都国际机场T3航站楼");
    EXPECT_EQ(model()->isAirPort, "5");
    chooseTime();
    fill("taxiName", "林海");
    fill("taxiTel", kNewPhone);
    EXPECT_TRUE(form->codeRowShown());
    ASSERT_TRUE(d().tap(form->checkMsgBtn()));
    EXPECT_EQ(takeAlert(), "验证码已经发送到您的手机，请及时查看!");
    fill("taxiCode", hostsim::TaxiHost::kSampleSmsCode);
    submit();
    idle();
    auto success = std::dynamic_pointer_cast<BookTaxiSuccessVC>(top());
    ASSERT_TRUE(success) << d().dump();
    const auto booked = taxi->bookings(kUser);
    ASSERT_EQ(booked.size(), 1u);
    EXPECT_EQ(success->lorderNumber()->text(), booked[0]["orderNo"]);
    EXPECT_EQ(booked[0]["addressTo"], "北京市首都国际机场T3航站楼");
    EXPECT_EQ(host.requestsTo(hostsim::TaxiHost::kCheckPath).size(), 1u);
    auto sent = host.requestsTo(hostsim::TaxiHost::kBookPath).back();
    EXPECT_FALSE(sent.field("fromLatitude").empty());
    EXPECT_EQ(sent.field("isAirPort"), "5");
    EXPECT_EQ(sent.field("reserveDate"), *form->orderDate());

    // The hotline link dials the partner; back leaves the form too.
    const auto at = taxiLinkPoint(*success->hint(), BookTaxiSuccessVC::kHotlineLink);
    ASSERT_TRUE(at);
    ASSERT_TRUE(d().tapAt(success->hint(), *at)) << d().lastError();
    ASSERT_TRUE(d().tapAlertButton(0)) << d().lastError();
    EXPECT_EQ(ui::Application::shared().openedURLs().back(), "tel://4001006060");
    ASSERT_TRUE(d().back());
    EXPECT_TRUE(std::dynamic_pointer_cast<HomeBookTaxiVC>(top()));

    // The next form knows the number: no code row, no check.
    openForm();
    chooseDestination();
    chooseTime();
    fill("taxiName", "林海");
    fill("taxiTel", kNewPhone);
    EXPECT_FALSE(form->codeRowShown());
    submit();
    idle();
    EXPECT_TRUE(std::dynamic_pointer_cast<BookTaxiSuccessVC>(top())) << d().dump();
    EXPECT_EQ(host.requestsTo(hostsim::TaxiHost::kCheckPath).size(), 1u);
    EXPECT_EQ(taxi->bookings(kUser).size(), 2u);
}

TEST_F(TaxiFormTest, TheFormTellsTheFirstFaultAndKeepsWhatWasTyped) {
    openForm();
    fill("taxiName", "林海");
    fill("taxiTel", kNewPhone);
    // The pick-up address is geocoded before the destination is looked at.
    EXPECT_EQ(submitFor(), "请填写目的地");
    EXPECT_EQ(host.requestsTo(LocationNetwork::kForwardPath).size(), 1u);
    chooseDestination();
    EXPECT_EQ(submitFor(), "请填写用车时间");
    chooseTime();
    EXPECT_EQ(submitFor(), "请填写验证码");
    fill("taxiCode", "000000");
    EXPECT_EQ(submitFor(), "验证码有误请重新输入");
    fill("taxiName", "");
    EXPECT_EQ(submitFor(), "请填写预约人姓名");
    EXPECT_EQ(form->textFieldCheckMsg()->text(), "000000");
    EXPECT_EQ(form->endButton()->currentTitle(), "北京市首都国际机场T3航站楼");
    EXPECT_TRUE(taxi->bookings(kUser).empty());

    // A found address without a position books nothing.
    fill("taxiName", "林海");
    host.route(LocationNetwork::kForwardPath,
               [](const hostsim::Request&) { return hostsim::Reply::json({{"status", 0}, {"result", nlohmann::json::object()}}); });
    EXPECT_EQ(submitFor(), "返回数据格式错误");
    EXPECT_TRUE(host.requestsTo(hostsim::TaxiHost::kBookPath).empty());
    EXPECT_EQ(top(), form);
}

// A time chosen before the traveller lingered on the form past it: the host refuses to send a
// car into the past, the form stays as filled, and a new time books.
TEST_F(TaxiFormTest, APickUpTimeThatPassedWhileTheFormWasOpenBooksNothing) {
    openForm();
    chooseDestination();
    chooseTime(std::chrono::minutes(31));
    const std::string chosen = form->orderDate().value_or("");
    fill("taxiName", "林海");
    fill("taxiTel", kNewPhone);
    ASSERT_TRUE(d().tap(form->checkMsgBtn()));
    takeAlert();
    fill("taxiCode", hostsim::TaxiHost::kSampleSmsCode);
    d().advance(45 * 60);
    EXPECT_EQ(submitFor(), "返回数据格式错误");
    EXPECT_EQ(host.requestsTo(hostsim::TaxiHost::kBookPath).size(), 1u);
    EXPECT_TRUE(taxi->bookings(kUser).empty());
    EXPECT_EQ(top(), form);
    EXPECT_EQ(form->orderDate(), chosen);
    auto name = std::dynamic_pointer_cast<ui::TextField>(d().find("taxiName"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), "林海");
    EXPECT_EQ(form->endButton()->currentTitle(), "北京市首都国际机场T3航站楼");

    chooseTime(std::chrono::minutes(31));
    submit();
    idle();
    EXPECT_TRUE(std::dynamic_pointer_cast<BookTaxiSuccessVC>(top())) << d().dump();
    EXPECT_EQ(taxi->bookings(kUser).size(), 1u);
}

// A phone west of Beijing: the picker and the button speak the phone's time, the host is sent
// the same moment in its own, and the earliest time the picker offers still books.
TEST_F(TaxiFormTest, APhoneInAnotherZoneBooksTheMomentItChose) {
    foundation::Locale::setTimeZoneId("America/Los_Angeles");
    struct ZoneBack {
        ~ZoneBack() { foundation::Locale::setTimeZoneId(""); }
    } zoneBack;
    openForm();
    chooseDestination();
    chooseTime(std::chrono::minutes(31));
    const auto chosen = form->customDatePicker()->date();
    EXPECT_EQ(form->orderDate(), DeviceCalendar::format(chosen, "yyyy-MM-dd HH:mm:ss"));
    fill("taxiName", "林海");
    fill("taxiTel", kNewPhone);
    ASSERT_TRUE(d().tap(form->checkMsgBtn()));
    takeAlert();
    fill("taxiCode", hostsim::TaxiHost::kSampleSmsCode);
    submit();
    idle();
    EXPECT_TRUE(std::dynamic_pointer_cast<BookTaxiSuccessVC>(top())) << d().dump();
    ASSERT_EQ(taxi->bookings(kUser).size(), 1u);
    const auto sent = host.requestsTo(hostsim::TaxiHost::kBookPath).back();
    EXPECT_EQ(sent.field("reserveDate"), DeviceCalendar::formatIn(chosen, "yyyy-MM-dd HH:mm:ss", "Asia/Shanghai"));
    EXPECT_NE(sent.field("reserveDate"), *form->orderDate());
}

TEST_F(TaxiFormTest, CodeRequestsAnswerByTheirErrorAndCountDownOnTheClock) {
    openForm();
    struct Case {
        const char* phone;
        std::optional<hostsim::Reply> reply;
        const char* text;
    };
    const Case cases[] = {
        {"139123", std::nullopt, "手机号码格式有误！"},
        {"13900001005", std::nullopt, "每天每个手机号最多只能接收5次！"},
        {"13900001006", std::nullopt, "每天每个手机号最多只能接收20次！"},
        {kNewPhone, hostsim::Reply::json({{"ifSuccess", "N"}, {"errCode", "ERR990-9"}}), "获取验证码失败，请稍后再试！"},
        {kNewPhone, hostsim::Reply::status(500), "获取验证码失败，请稍后再试！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phone);
        fill("taxiTel", c.phone);
        if (c.reply) taxi->failNext(hostsim::TaxiHost::kCodePath, *c.reply);
        ASSERT_TRUE(d().tap(form->checkMsgBtn()));
        EXPECT_EQ(takeAlert(), c.text);
        EXPECT_TRUE(form->checkMsgBtn()->isEnabled());
    }
    ASSERT_TRUE(d().tap(form->checkMsgBtn()));
    EXPECT_EQ(takeAlert(), "验证码已经发送到您的手机，请及时查看!");
    auto button = form->checkMsgBtn();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->currentTitle(), "60 秒");
    d().advance(59);
    EXPECT_EQ(button->currentTitle(), "1 秒");
    // Time spent away counts: the clock decides, not the number of ticks.
    d().advance(1.5);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->currentTitle(), "获取验证码");
}

TEST_F(TaxiFormTest, TimesAreOfferedFromHalfAnHourToSixtyDaysAheadAndSwapsRestore) {
    openForm();
    const auto now = foundation::Clock::current().wallNow();
    ASSERT_TRUE(d().tap(form->dateBtn()));
    auto picker = form->customDatePicker();
    EXPECT_EQ(picker->minimumDate(), now + std::chrono::seconds(1800));
    EXPECT_EQ(picker->maximumDate(), now + std::chrono::seconds(5184000));
    ASSERT_TRUE(d().tap("取消"));
    d().settle();
    EXPECT_FALSE(form->orderDate());
    EXPECT_EQ(form->dateBtn()->currentTitle(), "仅限两个月");

    // Swapping moves the pick-up address to the other button; twice restores both.
    const auto startFrame = form->startButton()->frame();
    ASSERT_TRUE(d().tap("taxiSwap"));
    EXPECT_TRUE(form->iscnvert());
    EXPECT_EQ(model()->endAddress, "北京市");
    EXPECT_EQ(model()->startAddress, "");
    EXPECT_EQ(form->endButton()->frame(), startFrame);
    ASSERT_TRUE(d().tap("taxiSwap"));
    EXPECT_FALSE(form->iscnvert());
    EXPECT_EQ(model()->startAddress, "北京市");
    EXPECT_EQ(form->startButton()->frame(), startFrame);

    // With both empty there is nothing to swap.
    model()->startAddress.clear();
    model()->isLocationSuccess = false;
    auto second = push(std::make_shared<StartBookTaixVC>());
    ASSERT_TRUE(d().tap("taxiSwap"));
    EXPECT_FALSE(second->iscnvert());
}

} // namespace
} // namespace taxitest
