// The proof material of a saved passenger over 70 through the UI driver against the fake host:
// from the saved-passenger editor to the chooser and the three forms, their checks, the date
// and photo sheets, what the host receives, and the way back to the reloaded list.
#include <atomic>
#include <cstdio>
#include <chrono>
#include <future>

#include <gtest/gtest.h>

#include "classes/account/User.h"
#include "classes/common/DeviceCalendar.h"
#include "classes/common/InternationalUtil.h"
#include "classes/passengers/NewPassengeriewController.h"
#include "classes/passengers/PassengerViewController.h"
#include "classes/passengers/proof/HealthCertificateVC.h"
#include "classes/passengers/proof/MaterialCertificatesVC.h"
#include "classes/passengers/proof/OtherCertificationVC.h"
#include "classes/passengers/proof/TovaneCertificationCell.h"
#include "classes/passengers/proof/TovaneCertificationViewController.h"
#include "hostsim/protocol/PassengerRoutes.h"
#include "hostsim/protocol/SpecialTravelerRoutes.h"
#include "hostsim/sample/SamplePassengers.h"
#include "platform/device/ImagePickerController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Sandbox.h"
#include "platform/testing/CommandRunner.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageZoomViewer.h"
#include "platform/ui/TextField.h"
#include "tests/support/HttpTestSupport.h"
#include "tests/support/ScreenHost.h"

namespace {
using device::ImagePickerController;
using hostsim::Reply;
using hostsim::SpecialTravelerHost;
using nlohmann::json;

// Takes a passenger over 70 from the saved list through the chooser to the health, own-airline and
// other-airline forms, and checks what the fake host receives. Most tests push a form directly
// with sample fields; one walks the whole way from the editor and back. A commit runs the form's
// checks first, then asks for a key pair, then sends the proof, so the absence of a key pair
// request shows that a check stopped it. Both host parts are installed with this same pair. The
// clock is pinned, because ages and date limits depend on today.
const SpecialTravelerHost::KeyPair kProofPair = {"Pf3Wq8Lm2Xc7Rv5Tn1Yp4Ks9Hg", "Pf6Jh2Ne9Pu4Ma7Zq1Wx5Ct8Fy"};

// Builds 600 x 300 pixels of four bytes each, 720000 in all. Colour values wrap at 256 to fit a
// byte. The sides differ so that the 300 x 300 crop and the 440 x 440 upload can be told from the
// original by size.
foundation::Image proofPhoto() {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 600; ++x)
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x % 256), static_cast<std::uint8_t>(y % 256), 90, 255});
    return foundation::Image(600, 300, std::move(rgba));
}

// Pairs the passenger routes with the proof routes on one host, under one signed-in user. The
// picker, the zoom viewer and the user are shared by the process, so they are reset around each
// test.
class ProofFormsTest : public httptest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // Pinned to noon on 1 March 2027. The birth date 1950-01-01 below then gives the age of
        // 77, and the date limits expected in the tests are counted from this day.
        clock.setWallNow(DeviceCalendar::make(2027, 3, 1, 12));
        ph = hostsim::installPassengers(host, httptest::testKeys(), kProofPair);
        hostsim::fillSamplePassengerLists(*ph);
        hostsim::fillSamplePassengers(*ph);
        // Over 70 and waiting for proof: the editor offers the proof button.
        ph->addPassenger("U1001", {{"userCustId", "UC1009"}, {"nameCN", "李秀英"}, {"cardType1", "1"},
                                   {"cardNo1", "110101195001010021"}, {"birthdate", "19500101"},
                                   {"tel", "13900139009"}, {"gender", "2"}, {"passengerType", "1"}, {"isOld", "1"},
                                   {"age", "77"}, {"auditStatus", "-1"}, {"auditStatusDisplay", "待审核"}});
        sh = hostsim::installSpecialTraveler(host, httptest::testKeys(), kProofPair);
        InternationalUtil::setUserlanguage("zh-Hans");
        auto u = User::sharedInstance();
        u->setUserId("U1001");
        u->setLoginId("13800138000");
        u->setIsLoggedIn(true);
        ImagePickerController::reset();
        // The crop is a 300 x 300 square starting 100 pixels from the left, so the edited picture
        // differs in width from the whole one.
        ImagePickerController::setDevicePicture(proofPhoto(), ui::Rect(100, 0, 300, 300));
        ui::ImageZoomViewer::reset();
        app = std::make_unique<lanyu::testing::ScreenHost>();
    }
    // The app goes first, so no screen is alive when the picker and the user are reset; the host
    // is taken down last.
    void TearDown() override {
        app.reset();
        ImagePickerController::reset();
        User::reset();
        HostTest::TearDown();
    }

    // The saved-passenger list, the over-70 passenger's editor and its proof button.
    std::shared_ptr<MaterialCertificatesVC> openChooserFromEditor() {
        // Checks with EXPECT because it returns a value, which gtest's ASSERT does not allow. If
        // the chooser is not on top at the end the result is null, so the caller has to test it.
        auto list = std::make_shared<PassengerViewController>();
        list->setIsRefresh(true);
        app->nav->push(list, true);
        waitIdle();
        EXPECT_TRUE(d().selectRow("李秀英")) << d().lastError();
        d().settle();
        EXPECT_TRUE(std::dynamic_pointer_cast<NewPassengeriewController>(app->nav->topViewController())) << d().dump();
        EXPECT_TRUE(d().tap("提供材料证明")) << d().lastError();
        waitIdle();
        return std::dynamic_pointer_cast<MaterialCertificatesVC>(app->nav->topViewController());
    }
    // A form pushed as the chooser would, for the sample passenger over 70 (domestic tab).
    template <class Form>
    std::shared_ptr<Form> pushForm(const std::function<void(Form&)>& adjust = {}) {
        // The fields match one another: a birthday of 1952-03-15 and a number that contains
        // 19520315. The chooser is not in the navigation stack here, which matters after a
        // successful commit, when such a form stays where it is.
        auto form = std::make_shared<Form>();
        form->userId = "UC1002";
        form->userName = "张国华";
        form->birthday = "19520315";
        form->oldCardType = "1";
        form->oldCardTypeName = "身份证";
        form->oldCardCode = "110101195203150031";
        form->oldPhone = "13900139000";
        // Runs before the push, so the form loads with the changed fields. The default is an empty
        // function, which tests as false and is skipped.
        if (adjust) adjust(*form);
        app->nav->push(form, true);
        waitIdle();
        return form;
    }
    // Opens the row's picker, sets the day and confirms with 確定, the picker's own spelling. Being
    // void it can use ASSERT, but a failure ends just this helper.
    void pickDate(const std::string& row, const std::string& day) {
        ASSERT_TRUE(d().selectRow(row)) << d().lastError();
        auto picker = d().first<ui::DatePicker>();
        ASSERT_TRUE(picker) << d().dump();
        auto date = DeviceCalendar::parse(day, "yyyy-MM-dd");
        ASSERT_TRUE(date);
        // Half a day is added to the parsed date, which puts the choice at midday and away from
        // the change of day.
        ASSERT_TRUE(d().pickDate(picker, *date + std::chrono::hours(12))) << d().lastError();
        ASSERT_TRUE(d().tap("確定")) << d().lastError();
        d().settle();
    }
    // Goes through the row's sheet to the album and accepts the picture. It works with and without
    // a camera, because 相册 is on the sheet in both cases.
    void pickPhoto(const std::string& row) {
        ASSERT_TRUE(d().selectRow(row)) << d().lastError();
        ASSERT_TRUE(d().tapAlertButton("相册")) << d().dump();
        d().settle();
        ASSERT_TRUE(d().tap(ImagePickerController::kUseTitle)) << d().dump();
        d().settle();
    }
    // Gives the alert's text, or an empty string when none is showing; the last test relies on the
    // latter.
    std::string answerAlert() { return lanyu::testing::answerAlert(d()); }
    // Waits until nothing is running before it reads the alert, so the result may come from the
    // form's own check or from the host. Callers compare the text to tell which.
    std::string commit() {
        EXPECT_TRUE(d().tap("提 交")) << d().lastError();
        waitIdle();
        return answerAlert();
    }
    // Looks a field up by a text it shows, which may be its content: fieldText("H12345678") finds
    // the field only while that number is still in it. Otherwise the marker text makes the
    // comparison fail readably.
    std::string fieldText(const std::string& placeholderOrLabel) {
        auto v = std::dynamic_pointer_cast<ui::TextField>(d().find(placeholderOrLabel));
        return v ? v->text() : "<no field>";
    }
    static std::string day(const std::optional<foundation::WallTime>& t) {
        return t ? DeviceCalendar::format(*t, "yyyy-MM-dd") : "<none>";
    }
    void waitIdle() { ASSERT_TRUE(lanyu::testing::waitUntilIdle(d())) << d().dump(); }
    ui::testing::Driver& d() { return app->driver; }

    // Declared first among the members and so destroyed last of them, which keeps the pinned time
    // in force until the others are gone.
    foundation::ScopedManualClock clock;
    std::shared_ptr<hostsim::PassengerHost> ph;
    std::shared_ptr<SpecialTravelerHost> sh;
    std::unique_ptr<lanyu::testing::ScreenHost> app;
};

// Follows one proof through every screen: list, editor, chooser, form, photo, commit, and back to
// a list that loads again.
TEST_F(ProofFormsTest, HealthCertificateFromTheEditorBackToTheReloadedList) {
    auto chooser = openChooserFromEditor();
    ASSERT_TRUE(chooser) << d().dump();
    EXPECT_NE(chooser->titleLabel()->text().find("您输入的常旅客 李秀英 已经超过70周岁"), std::string::npos);
    ASSERT_TRUE(d().tap("方法一：上传健康证明")) << d().lastError();
    d().settle();
    auto form = std::dynamic_pointer_cast<HealthCertificateVC>(app->nav->topViewController());
    ASSERT_TRUE(form) << d().dump();
    EXPECT_EQ(fieldText("13900139009"), "13900139009") << "the phone starts with the saved one";

    // Certificates from the day after today 70 years ago up to now.
    ASSERT_TRUE(d().selectRow("证明开据日期")) << d().lastError();
    auto picker = d().first<ui::DatePicker>();
    ASSERT_TRUE(picker);
    // Seventy years before 2027-03-01 is 1957-03-01, and the first day offered is the one after
    // it.
    EXPECT_EQ(day(picker->minimumDate()), "1957-03-02");
    EXPECT_EQ(day(picker->maximumDate()), "2027-03-01");
    ASSERT_TRUE(d().tap("取消"));
    d().settle();
    pickDate("证明开据日期", "2027-02-20");

    // No camera: the album only; the picture is shown cropped and can be enlarged.
    ASSERT_TRUE(d().selectRow("证明材料图片")) << d().lastError();
    auto sheet = ui::Application::shared().visibleAlert();
    ASSERT_TRUE(sheet);
    // With no camera set up the sheet leaves out 拍照; the camera test below expects it between
    // these two.
    EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string>{"相册", "取消"}));
    ASSERT_TRUE(d().tapAlertButton("取消"));
    d().settle();
    pickPhoto("证明材料图片");
    ASSERT_TRUE(form->imageView()->image());
    EXPECT_EQ(form->imageView()->image()->width(), 300) << "the crop is what shows";
    // The health form's picture carries tag 101 and the other-airline form's 100.
    EXPECT_EQ(form->imageView()->tag(), 101);
    ASSERT_TRUE(d().tap(form->imageView())) << d().lastError();
    ASSERT_TRUE(ui::ImageZoomViewer::lastShownImage());
    EXPECT_EQ(ui::ImageZoomViewer::lastShownImage()->width(), 300);
    // The open viewer lies over the form, so it is removed for the next tap to reach the picture.
    // The remembered image is cleared as well, or the check after it would still find the first
    // one.
    d().findAllByClass("ImageZoomViewer").front()->removeFromSuperview();
    ui::ImageZoomViewer::reset();
    ui::Device::setSystemVersion("5.1");
    ASSERT_TRUE(d().tap(form->imageView())) << d().lastError();
    EXPECT_FALSE(ui::ImageZoomViewer::lastShownImage()) << "no zoom viewer before system version 6";
    // The version is held by the process, so it is put back before the test goes on.
    ui::Device::setSystemVersion("8.0");

    // Counted after the list has loaded once, so any growth comes from the return to it.
    const auto listRequests = host.requestsTo(hostsim::PassengerHost::kListPath).size();
    EXPECT_EQ(commit(), "提交成功");
    // A successful commit passes over the chooser and the editor and lands on the list.
    EXPECT_TRUE(std::dynamic_pointer_cast<PassengerViewController>(app->nav->topViewController())) << d().dump();
    waitIdle();
    EXPECT_GT(host.requestsTo(hostsim::PassengerHost::kListPath).size(), listRequests) << "the list reloads";

    const auto proofs = sh->proofs();
    ASSERT_EQ(proofs.size(), 1u);
    const auto& cert = proofs[0].document["healthCert"];
    EXPECT_EQ(cert["userName"], "李秀英");
    // A passenger of the domestic tab has one name, so the separate personal name is left out of
    // the certificate.
    EXPECT_FALSE(cert.contains("personalName"));
    // The certificate names the passenger, while the document around it names the signed-in user;
    // the two ids must not be mixed up.
    EXPECT_EQ(cert["userId"], "UC1009");
    EXPECT_EQ(cert["certificateTime"], "2027-02-20");
    EXPECT_EQ(cert["phoneNum"], "13900139009");
    EXPECT_EQ(cert["cardType"], "1");
    EXPECT_EQ(cert["fileType"], "png");
    EXPECT_EQ(proofs[0].document["userId"], "U1001") << "the request's own user is the signed-in one";
    ASSERT_TRUE(proofs[0].media);
    EXPECT_EQ(proofs[0].media->filename, "healthCertificateImage.png");
    const auto sent = foundation::Image::decode(proofs[0].media->bytes);
    ASSERT_TRUE(sent);
    // The 600 x 300 original becomes 440 x 440, so width and height are scaled by different
    // factors.
    EXPECT_EQ(sent->size(), (foundation::Size{440, 440})) << "the whole picture, stretched";
    // The photo travels from memory: nothing is left in Documents.
    EXPECT_FALSE(std::filesystem::exists(foundation::Sandbox::documents() / "healthCertificateImage.png"));
}

// A touch where the hidden picture lies, before one is chosen, leaves it in its row: the
// picture chosen afterwards shows there, not stretched over the form.
TEST_F(ProofFormsTest, ATouchBeforeAPictureIsChosenLeavesThePictureInItsRow) {
    auto form = pushForm<HealthCertificateVC>();
    auto picture = form->imageView();
    // Noted before the touch, since this is the frame the picture must still have at the end.
    const ui::Rect inRow = picture->frame();
    ASSERT_TRUE(picture->isHidden());
    // The picture is hidden and cannot be tapped itself, so its middle is converted to the form's
    // coordinates and the form is touched there.
    const ui::Point middle = picture->convertPointTo({inRow.width() / 2, inRow.height() / 2}, form->view().get());
    ASSERT_TRUE(d().tapAt(form->view(), middle)) << d().lastError();
    // Two seconds are longer than the one-second move of the toggle, so a move started by mistake
    // would be over and visible in the frame.
    d().advance(2);
    d().settle();
    // The same touch can select the row under the picture and open its sheet, which has to be
    // closed before the next step.
    if (ui::Application::shared().visibleAlert()) { // the row's photo sheet
        ASSERT_TRUE(d().tapAlertButton("取消"));
    }
    d().settle();
    EXPECT_EQ(picture->frame(), inRow);
    pickPhoto("证明材料图片");
    EXPECT_FALSE(picture->isHidden());
    EXPECT_EQ(picture->frame(), inRow);
}

// The health form's picture: each touch on the screen outside the rows and controls flips the
// full-screen flag; one on the picture also moves it over one second, to the whole screen as the
// flag is set, to 90 x 115 at (50, 65) as it is cleared. From version 6 the picture's own tap
// opens the zoom viewer as well. The other-airline form has no such toggle.
TEST_F(ProofFormsTest, TouchesToggleTheHealthPictureFullScreen) {
    // Three rounds are enough: the health form below and above version 6, and the other-airline
    // form, which must not react with the toggle at all.
    struct Case {
        std::string version;
        bool health;
    };
    // Both in the coordinates of the picture's parent view; the full frame is the whole 320 x 480
    // screen.
    const ui::Rect kFull(0, 0, 320, 480), kSmall(50, 65, 90, 115);
    for (const auto& c : {Case{"5.1", true}, Case{"8.0", true}, Case{"8.0", false}}) {
        SCOPED_TRACE(c.version + (c.health ? " health" : " other airline"));
        ui::Device::setSystemVersion(c.version);
        ui::ImageZoomViewer::reset();
        std::shared_ptr<CertificateFormViewController> form;
        if (c.health) form = pushForm<HealthCertificateVC>();
        else form = pushForm<OtherCertificationVC>();
        pickPhoto(c.health ? "证明材料图片" : "证件材料图片");
        auto picture = form->imageView();
        const ui::Rect inRow = picture->frame();
        // The viewer opens from version 6 on, so of the two versions used here 5.1 is the one
        // without it.
        const bool zooms = c.version != "5.1";
        // Gives the length of the frame animation now running, or 0 when there is none.
        const auto frameAnimation = [&picture] {
            return ui::Animation::runningDuration(*picture, ui::Animation::Property::Frame);
        };
        // A tap on the picture as a person makes it, giving how long the picture then moves:
        // the zoom viewer, if one opens, is closed by a tap on it.
        const auto tapPicture = [&](std::optional<ui::Point> at = std::nullopt) {
            // Settling is held back so that the running animation can still be measured; it would
            // be over by the time a settled tap returned.
            d().setAutoSettle(false);
            const bool tapped = at ? d().tapAt(picture, *at) : d().tap(picture);
            const double moving = frameAnimation();
            d().setAutoSettle(true);
            EXPECT_TRUE(tapped) << d().lastError();
            auto viewers = d().findAllByClass("ImageZoomViewer");
            EXPECT_EQ(viewers.size(), zooms ? 1u : 0u);
            EXPECT_EQ(ui::ImageZoomViewer::lastShownImage().has_value(), zooms);
            // Cleared after each tap, so the next round cannot mistake an earlier image for a new
            // one.
            ui::ImageZoomViewer::reset();
            if (!viewers.empty()) {
                EXPECT_TRUE(d().tap(viewers.front())) << d().lastError();
            }
            d().settle();
            EXPECT_TRUE(d().findAllByClass("ImageZoomViewer").empty());
            EXPECT_EQ(frameAnimation(), 0);
            return moving;
        };
        const auto below = form->btnCommit()->frame();
        // Twenty points below the commit button there is neither a row nor a control, so the touch
        // reaches the form's background.
        const ui::Point background{160, below.maxY() + 20};

        // The background flips the flag only.
        ASSERT_TRUE(d().tapAt(form->view(), background)) << d().lastError();
        // For the health form the flag now goes true, then false with the first tap on the
        // picture, true with the second and false with the third. This is why the first tap leads
        // to the small frame although the picture has not been enlarged yet.
        EXPECT_EQ(form->isFullScreen(), c.health);
        EXPECT_EQ(picture->frame(), inRow);
        EXPECT_EQ(frameAnimation(), 0);

        // The picture: the flag flips back, so it goes to the small frame, over one second.
        EXPECT_EQ(tapPicture(), c.health ? 1.0 : 0);
        EXPECT_FALSE(form->isFullScreen());
        EXPECT_EQ(picture->frame(), c.health ? kSmall : inRow);

        // Again: the whole screen, over the commit button too.
        EXPECT_EQ(tapPicture(), c.health ? 1.0 : 0);
        EXPECT_EQ(form->isFullScreen(), c.health);
        EXPECT_EQ(picture->frame(), c.health ? kFull : inRow);
        if (c.health) {
            // Where the commit button lies a touch now lands on the picture, which shrinks.
            const auto commitCentre = form->btnCommit()->convertPointTo(
                {below.width() / 2, below.height() / 2}, picture.get());
            // Taps the picture at the commit button's place. A frame change to small shows that
            // the picture took the touch.
            EXPECT_EQ(tapPicture(commitCentre), 1.0);
            EXPECT_FALSE(form->isFullScreen());
            EXPECT_EQ(picture->frame(), kSmall);
            // A commit would have begun with a key pair request, so none means that the button was
            // not reached.
            EXPECT_TRUE(host.requestsTo(SpecialTravelerHost::kKeyPairPath).empty()) << "nothing was sent";
        }
        EXPECT_FALSE(ui::Application::shared().visibleAlert());
        // Each round starts from the root, so the next form is not pushed on top of this one.
        app->nav->popToRoot(false);
        d().settle();
    }
    // Undoes the version set by the loop for whatever runs next.
    ui::Device::setSystemVersion("8.0");
}

// The health form's picture has no text to be named by: the screen print gives its place, and
// the command language's tap at a point of the screen toggles it as a finger would, the zoom
// viewer it opens closed by a tap anywhere on it.
TEST_F(ProofFormsTest, ThePictureIsToggledByATapOnItsPlaceInTheScreenPrint) {
    // Walks the same toggle by text commands, which take coordinates and not view objects, so the
    // printed frame has to be exact enough to tap by.
    auto form = pushForm<HealthCertificateVC>();
    pickPhoto("证明材料图片");
    auto picture = form->imageView();
    ui::testing::CommandRunner run(d());
    // "tapat X,Y" at the middle of the picture's frame as the screen print gives it.
    const auto tapPicture = [&] {
        const std::string shown = run.run("screen").message;
        const auto line = shown.find("ImageView tag=101 frame=(");
        EXPECT_NE(line, std::string::npos) << shown;
        // Without this return the sscanf below would start at an offset outside the text.
        if (line == std::string::npos) return;
        double x = 0, y = 0, w = 0, h = 0;
        // All four numbers must be read; a result below 4 means that the print has another form.
        EXPECT_EQ(std::sscanf(shown.c_str() + line, "ImageView tag=101 frame=(%lf,%lf,%lf,%lf)", &x, &y, &w, &h), 4);
        // Ties the printed numbers to the window's coordinates, which are also those that tapat
        // expects.
        EXPECT_EQ(ui::Rect(x, y, w, h), picture->frameInWindow());
        // The centre is the origin plus half the size. For the full-screen frame (0, 0, 320, 480)
        // that is 160,240.
        auto r = run.run("tapat " + std::to_string(x + w / 2) + "," + std::to_string(y + h / 2));
        EXPECT_TRUE(r.ok) << r.message;
        EXPECT_EQ(d().findAllByClass("ImageZoomViewer").size(), 1u);
        // The middle of the 320 x 480 screen lies on the viewer, so this tap closes it and leaves
        // the toggle as it was.
        r = run.run("tapat 160,240");
        EXPECT_TRUE(r.ok) << r.message;
        EXPECT_TRUE(d().findAllByClass("ImageZoomViewer").empty()) << d().dump();
    };
    // The first tap enlarges and the second shrinks, because no touch on the background has
    // flipped the flag beforehand.
    tapPicture();
    EXPECT_TRUE(form->isFullScreen());
    EXPECT_EQ(picture->frame(), ui::Rect(0, 0, 320, 480));
    // The frame is printed anew, so this tap goes to the centre of the enlarged picture and not to
    // its old place in the row.
    tapPicture();
    EXPECT_FALSE(form->isFullScreen());
    EXPECT_EQ(picture->frame(), ui::Rect(50, 65, 90, 115));
}

// Each form stops at its first gap, in its order, before any request.
TEST_F(ProofFormsTest, ChecksInTheirOrder) {
    // One row opens a form, fills it up to a chosen gap and names the refusal for that gap. The
    // functions are stored and run later in the loop, since they need the running app.
    struct Case {
        std::string name;
        std::function<std::shared_ptr<CertificateFormViewController>()> open;
        std::function<void()> fill;
        std::string refusal;
    };
    // Returns a function that opens the form. The name is captured by copy, because this call has
    // ended by the time the loop uses it.
    auto health = [this](std::string name) {
        return [this, name] {
            return pushForm<HealthCertificateVC>([name](HealthCertificateVC& f) { f.userName = name; });
        };
    };
    // Covers the two checks that come before the ticket: the document's type and its number.
    auto other = [this](std::string typeName, std::string code) {
        return [this, typeName, code] {
            return pushForm<OtherCertificationVC>([typeName, code](OtherCertificationVC& f) {
                f.oldCardTypeName = typeName;
                f.oldCardCode = code;
            });
        };
    };
    // Return closes the keyboard before the next row is chosen. The table's picture case holds
    // this lambda by reference, so it must stay alive until the loop has ended.
    auto typeTicket = [this] { ASSERT_TRUE(d().type("电子客票号", "7812345678901")); d().pressReturn(); };
    // For each form the cases fill one more item than the case before, which is what proves the
    // order. The ticket is asked for while the flight date is empty too, so it is checked first.
    // The identity card in the last case has 16 digits, between the accepted lengths of 15 and 18.
    const Case cases[] = {
        {"health: name", health(""), [] {}, "请填写姓名"},
        {"health: date", health("张国华"), [] {}, "请选择证明开据日期"},
        {"health: phone", health("张国华"),
         [this] {
             pickDate("证明开据日期", "2027-02-20");
             ASSERT_TRUE(d().clearText("13900139000"));
         },
         "请填写手机号码"},
        {"health: picture", health("张国华"), [this] { pickDate("证明开据日期", "2027-02-20"); }, "请选择证明材料图片"},
        {"other: type", other("", "110101195203150031"), [] {}, "请填写证件类型"},
        {"other: number", other("身份证", ""), [] {}, "请填写证件号码"},
        {"other: ticket before date", other("身份证", "110101195203150031"), [] {}, "请填写电子客票号"},
        {"other: date", other("身份证", "110101195203150031"), typeTicket, "请填写乘机日期"},
        {"other: picture", other("身份证", "110101195203150031"),
         [&] {
             typeTicket();
             pickDate("乘机日期", "2027-01-05");
         },
         "请选择证件材料图片"},
        {"own airline: identity card of 16", [this] {
             return pushForm<TovaneCertificationViewController>(
                 [](TovaneCertificationViewController& f) { f.oldCardCode = "1101011952031500"; });
         },
         [] {}, "请输入正确的身份证"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = c.open();
        c.fill();
        // The text must match exactly, so a refusal for a later gap fails as well.
        EXPECT_EQ(commit(), c.refusal);
        app->nav->popToRoot(false);
        d().settle();
    }
    // The key pair is the first thing a commit asks for, so an empty list shows that every check
    // stopped before the network.
    EXPECT_TRUE(host.requestsTo(SpecialTravelerHost::kKeyPairPath).empty());
    EXPECT_TRUE(sh->proofs().empty());
}

// Checks the limits for a flight date first, then what the photo sheet does when the camera is
// refused, when the picker is cancelled and when the system is older.
TEST_F(ProofFormsTest, FlightDatesAndTheCamera) {
    ImagePickerController::setCameraAvailable(true);
    // The camera exists but is denied: the sheet offers it, and the refusal appears when it is
    // chosen.
    ImagePickerController::setCameraAuthorizationStatus(device::CameraAuthorizationStatus::Denied);
    auto form = pushForm<OtherCertificationVC>();
    ASSERT_TRUE(d().selectRow("乘机日期")) << d().lastError();
    auto picker = d().first<ui::DatePicker>();
    ASSERT_TRUE(picker);
    // The earliest day is 180 days before the pinned 2027-03-01, and today is the latest.
    EXPECT_EQ(day(picker->minimumDate()), "2026-09-02");
    EXPECT_EQ(day(picker->maximumDate()), "2027-03-01");
    ASSERT_TRUE(d().tap("取消"));
    d().settle();

    // The camera asks for its permission; the album opens whatever the camera found.
    ASSERT_TRUE(d().selectRow("证件材料图片")) << d().lastError();
    EXPECT_EQ(ui::Application::shared().visibleAlert()->buttonTitles(),
              (std::vector<std::string>{"相册", "拍照", "取消"}));
    ASSERT_TRUE(d().tapAlertButton("拍照"));
    EXPECT_EQ(answerAlert(), "请在手机的“设置-隐私-相机”选项中，允许程序访问你的相机");
    // The refusal is remembered on the form, so the older-system case below uses a new one.
    EXPECT_FALSE(form->isCameraValid());
    pickPhoto("证件材料图片");
    EXPECT_TRUE(form->imageView()->image());
    EXPECT_EQ(form->imageView()->tag(), 100);
    // A cancelled picker changes nothing.
    ASSERT_TRUE(d().selectRow("证件材料图片"));
    ASSERT_TRUE(d().tapAlertButton("相册"));
    d().settle();
    ASSERT_TRUE(d().tap(ImagePickerController::kCancelTitle)) << d().dump();
    d().settle();
    // After the cancel the same form is on top, with the picker gone.
    EXPECT_EQ(app->nav->topViewController(), form);

    // Before system version 7 the permission is not read: a fresh form opens the camera.
    ui::Device::setSystemVersion("6.1");
    auto older = pushForm<OtherCertificationVC>();
    ASSERT_TRUE(d().selectRow("证件材料图片")) << d().lastError();
    ASSERT_TRUE(d().tapAlertButton("拍照"));
    d().settle();
    // The denied status is still set, so a valid camera here shows that version 6.1 does not
    // consult it.
    EXPECT_TRUE(older->isCameraValid());
    ASSERT_TRUE(d().tap(ImagePickerController::kCancelTitle)) << d().dump();
    d().settle();
    EXPECT_EQ(app->nav->topViewController(), older);
    // Put back because the version outlives this test.
    ui::Device::setSystemVersion("8.0");
}

// The own-airline form draws its rows in its own cell: the caption, the row's field and the
// arrow on the row that opens the document types; a row built again holds the same field.
TEST_F(ProofFormsTest, OwnAirlineRowsAreItsOwnCells) {
    // Reads the cells through the table, so captions, field contents and arrows are checked as the
    // traveller sees them.
    auto form = pushForm<TovaneCertificationViewController>();
    struct Row {
        std::string title, text;
        bool arrow;
    };
    const Row rows[] = {{"姓名", "张国华", false},
                        {"证件类型", "身份证", true},
                        {"证件号码", "110101195203150031", false},
                        {"手机号码", "13900139000", false}};
    // The cast is null for a cell of another class and for a row without a cell, so callers test
    // the result first.
    auto cellAt = [&](int row) {
        return std::dynamic_pointer_cast<TovaneCertificationCell>(form->myTableView()->cellForRow(ui::IndexPath{0, row}));
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(rows[i].title);
        auto cell = cellAt(i);
        ASSERT_TRUE(cell) << d().dump();
        EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::None);
        ASSERT_TRUE(cell->titleLabel() && cell->numberText() && cell->arrowImage());
        EXPECT_EQ(cell->titleLabel()->text(), rows[i].title);
        EXPECT_EQ(cell->numberText()->text(), rows[i].text);
        // Just the document type opens a further list, so it is the one row with an arrow.
        EXPECT_EQ(!cell->arrowImage()->isHidden(), rows[i].arrow);
    }
    // The field has to be empty before it can be found by its placeholder 手机号码 on the next line.
    ASSERT_TRUE(d().clearText("13900139000"));
    ASSERT_TRUE(d().type("手机号码", "13700137000"));
    d().pressReturn();
    const auto typed = cellAt(3)->numberText();
    // Forces the cells to be filled again. If the field belonged to the cell and not to the form,
    // the typed number could be lost here.
    form->myTableView()->reloadData();
    d().settle();
    ASSERT_TRUE(cellAt(3));
    // Compares the objects themselves, not their texts: the rebuilt row has to hold the same
    // field.
    EXPECT_EQ(cellAt(3)->numberText(), typed);
    EXPECT_EQ(typed->text(), "13700137000");
}

// Changes the document in the form, has the host refuse once, then sends again and compares both
// documents in the certificate.
TEST_F(ProofFormsTest, OwnAirlineProofOfAnInternationalPassenger) {
    auto form = pushForm<TovaneCertificationViewController>([](TovaneCertificationViewController& f) {
        f.userName = "GUOHUAZHANG";
        f.oldCardType = "2";
        f.oldCardTypeName = "护照";
        f.oldCardCode = "E98765432";
        // Both flags are set, as for a passenger opened from the international tab: they choose
        // the offered document types and the way the names are sent.
        f.isInteratiional = f.isOldInteratiional = true;
        f.internationalDic = {{"personalNameEN", "GUOHUA"}, {"familyNameEN", "ZHANG"}};
    });
    // The list follows the passenger's tab, and so does the look-up of the id.
    EXPECT_EQ(form->offeredCardTypeNames(), (std::vector<std::string>{"护照", "港澳通行证", "台湾通行证"}));
    // The form finds the id by the type's name in the offered list, so 护照 gives "2" and, after the
    // choice below, 港澳通行证 gives "4".
    EXPECT_EQ(form->txtCardTypeId(), "2");
    ASSERT_TRUE(d().selectRow("证件类型")) << d().lastError();
    d().settle();
    ASSERT_TRUE(d().selectRow("港澳通行证")) << d().lastError();
    d().settle();
    EXPECT_EQ(form->txtCardTypeId(), "4");
    // Clearing brings back the placeholder by which the next line finds the field.
    ASSERT_TRUE(d().clearText("E98765432"));
    ASSERT_TRUE(d().type("必填项，乘机人证件号码", "H12345678"));
    d().pressReturn();

    // A refusal without description is a failure, and the form keeps what was typed.
    sh->answerNext(SpecialTravelerHost::kTovanePath, Reply::json({{"ifSuccess", "N"}}));
    // The host sent no text of its own, so the form falls back to its general failure message.
    EXPECT_EQ(commit(), "提交失败");
    EXPECT_EQ(app->nav->topViewController(), form);
    EXPECT_EQ(fieldText("H12345678"), "H12345678");
    EXPECT_EQ(commit(), "提交成功");
    EXPECT_EQ(app->nav->topViewController(), form) << "not opened by the chooser: nothing moves";

    const auto proofs = sh->proofs();
    // The refused attempt is recorded too, which is why the accepted one stands at index 1.
    ASSERT_EQ(proofs.size(), 2u);
    const auto& cert = proofs[1].document["tovaneAirlinesCert"];
    // International names are sent apart: the personal name in its own key and the family name
    // under userName. The joined GUOHUAZHANG of the form is not sent.
    EXPECT_EQ(cert["personalName"], "GUOHUA");
    EXPECT_EQ(cert["userName"], "ZHANG");
    // The keys read the other way round from what one might expect. cardType and cardCode carry
    // the saved document, "2" with E98765432, and the two keys beginning with old carry what was
    // chosen and typed in the form, "4" with H12345678.
    EXPECT_EQ(cert["cardType"], "2");
    EXPECT_EQ(cert["cardCode"], "E98765432");
    EXPECT_EQ(cert["oldCardType"], "4");
    EXPECT_EQ(cert["oldCardCode"], "H12345678");
    // This form has no photo, so neither a file type nor a file goes with it.
    EXPECT_FALSE(cert.contains("fileType"));
    EXPECT_FALSE(proofs[1].media);
}

// One filled form is committed five times, each time with another failure, and has to keep its
// content throughout.
TEST_F(ProofFormsTest, OtherAirlineProofAndHowItsFailuresEnd) {
    auto form = pushForm<OtherCertificationVC>();
    ASSERT_TRUE(d().type("电子客票号", "7812345678901"));
    d().pressReturn();
    pickDate("乘机日期", "2026-12-01");
    pickPhoto("证件材料图片");

    // arrange runs right before the commit, because an arranged answer serves the next request of
    // its path.
    struct Case {
        std::string name;
        std::function<void()> arrange;
        std::string shown;
    };
    // A refusal shows the host's own words. An empty reply, an array, a closed connection and a
    // malformed key pair all end in the same network message. The last case changes the route of
    // the key pair itself and not a single answer, so further cases belong before it.
    const Case cases[] = {
        {"refusal", [this] { sh->answerNext(SpecialTravelerHost::kOtherPath,
                                            Reply::json({{"ifSuccess", "N"}, {"description", "客票号不存在"}})); },
         "客票号不存在"},
        {"no JSON object", [this] { sh->answerNext(SpecialTravelerHost::kOtherPath, Reply::empty()); },
         "网络连接异常,请稍后再试!"},
        {"array reply", [this] { sh->answerNext(SpecialTravelerHost::kOtherPath, Reply::json(json::array())); },
         "网络连接异常,请稍后再试!"},
        {"broken connection", [this] { sh->answerNext(SpecialTravelerHost::kOtherPath, Reply::closeWithoutReply()); },
         "网络连接异常,请稍后再试!"},
        {"key pair of numbers", [this] { host.route("POST", SpecialTravelerHost::kKeyPairPath, Reply::json(json::array({1, 2}))); },
         "网络连接异常,请稍后再试!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        EXPECT_EQ(commit(), c.shown);
        // The same form stays on top after every failure, ready for the next commit.
        EXPECT_EQ(app->nav->topViewController(), form);
        EXPECT_EQ(fieldText("7812345678901"), "7812345678901");
    }
    const auto proofs = sh->proofs();
    // Five commits give four proofs, since the last one fails at the key pair and no proof is
    // sent.
    ASSERT_EQ(proofs.size(), 4u) << "every reply but the key pair's came from a checked proof";
    const auto& cert = proofs[0].document["otherAirlinesCert"];
    EXPECT_EQ(cert["ticketCode"], "7812345678901");
    EXPECT_EQ(cert["flyTime"], "2026-12-01");
    EXPECT_EQ(cert["oldCardType"], "1") << "the saved type's id, looked up in the offered list";
    EXPECT_EQ(cert["userName"], "张国华");
    ASSERT_TRUE(proofs[0].media);
    // This form sends its photo as a JPEG file under a fixed name, where the health form sends a
    // PNG.
    EXPECT_EQ(proofs[0].media->filename, "upload001.jpg");
}

// A new chooser is created in each round, so types that need no request must be kept outside the
// instance.
TEST_F(ProofFormsTest, ChooserKeepsTheDocumentTypesPerLanguage) {
    auto typeRequests = [&] { return host.requestsTo(hostsim::PassengerHost::kCardTypePath).size(); };
    // Two requests load the domestic and the international types. The second round in the same
    // language asks for nothing, and the change to English asks for both again.
    for (const auto& [language, asked] :
         std::vector<std::pair<std::string, std::size_t>>{{"zh-Hans", 2}, {"zh-Hans", 0}, {"en", 2}}) {
        SCOPED_TRACE(language);
        InternationalUtil::setUserlanguage(language);
        // The host counts over the whole test, so each round works with the difference.
        const auto before = typeRequests();
        auto chooser = std::make_shared<MaterialCertificatesVC>();
        chooser->userName = "GUOHUAZHANG";
        app->nav->push(chooser, true);
        waitIdle();
        EXPECT_EQ(typeRequests() - before, asked);
        // Checked in every round, so the kept lists have to be as complete as freshly loaded ones.
        EXPECT_EQ(chooser->cardTypeGuoNei().size(), 4u);
        EXPECT_EQ(chooser->cardTypeGuoWai().size(), 3u);
        EXPECT_NE(chooser->titleLabel()->text().find("GUOHUAZHANG"), std::string::npos);
        app->nav->popToRoot(false);
        d().settle();
    }
}
} // namespace

// The traveller leaves before the answer: the form is gone, and the answer touches nothing.
TEST_F(ProofFormsTest, AnswerAfterTheFormIsGoneDoesNothing) {
    // The host holds the proof's answer until the form is gone.
    std::atomic<bool> arrived{false};
    // Holds the host's reply: the handler waits on the future until the test sets the value.
    std::promise<void> release;
    // A shared future can be copied, which the handler needs because it captures its own copy.
    std::shared_future<void> released = release.get_future().share();
    host.route("POST", SpecialTravelerHost::kTovanePath, [&arrived, released](const hostsim::Request&) {
        // Tells the test that the request has reached the host. The flag is atomic because the
        // handler and the test may run on different threads.
        arrived = true;
        // The wait has a limit, so a test that stops early cannot hold the handler for good.
        released.wait_for(std::chrono::seconds(10));
        return Reply::json({{"ifSuccess", "Y"}});
    });
    // Watches the form without keeping it alive.
    std::weak_ptr<TovaneCertificationViewController> gone;
    {
        auto form = pushForm<TovaneCertificationViewController>();
        gone = form;
        ASSERT_TRUE(d().tap("提 交")) << d().lastError();
        // Leaving before the request is out would test a different case, so the test waits for the
        // handler first.
        ASSERT_TRUE(d().waitUntil([&] { return arrived.load(); }));
        app->nav->popToRoot(false);
        d().settle();
    }
    // The local pointer ended with the block and the pop released the navigation's hold, so a form
    // still alive here would be kept by its pending request.
    EXPECT_TRUE(gone.expired());
    // The answer is let go only now, when there is no form left to receive it.
    release.set_value();
    waitIdle();
    // An empty string means that no alert appeared, neither for success nor for failure.
    EXPECT_EQ(answerAlert(), "");
    // The root screen alone is left, so the late answer has not moved the navigation either.
    EXPECT_EQ(app->nav->viewControllers().size(), 1u);
}
