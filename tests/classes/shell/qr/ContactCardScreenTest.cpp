#include <gtest/gtest.h>

#include "classes/shell/qr/AddContactPersonViewController.h"
#include "classes/shell/qr/ContactPersonsListViewController.h"
#include "platform/device/AddressBook.h"
#include "platform/device/NewPersonViewController.h"
#include "platform/device/Pasteboard.h"
#include "platform/foundation/Locale.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "tests/classes/shell/qr/QrHost.h"
#include "tests/support/AddressBookAccessCases.h"

namespace {

using qrtest::QrHost;

const std::string kCard =
    "BEGIN:VCARD\nVERSION:3.0\nN:Doe;John;;;\nFN:John Doe\nTITLE:Pilot\nORG:Lanyu\nTEL;TYPE=CELL:13900001111\n"
    "EMAIL;TYPE=WORK:john@example.com\nADR;HOME:;;Main Road 1;Town;;100000;Land\nADR;DOM:;;Road 2;City;;1;CN\n"
    "BDAY:19900102\nNOTE:met in Kunming\nEND:VCARD";

std::shared_ptr<AddContactPersonViewController> card(QrHost& h) {
    return std::dynamic_pointer_cast<AddContactPersonViewController>(h.top());
}

std::shared_ptr<device::NewPersonViewController> personScreen(QrHost& h) {
    return std::dynamic_pointer_cast<device::NewPersonViewController>(h.top());
}

// Taps the card's number and picks `choice` in the sheet (and `then` in the next one).
bool onNumber(QrHost& h, const std::string& choice, const std::string& then = {}) {
    if (!h.driver.tap("13900001111")) return false;
    if (!h.driver.tap(choice)) return false;
    return then.empty() || h.driver.tap(then);
}

// Scans the card, adds its number to an existing person and waits for the list of people.
std::shared_ptr<ContactPersonsListViewController> openList(QrHost& h) {
    if (!h.scan(kCard) || !onNumber(h, "添加到手机通讯录", "添加到现有联系人")) return nullptr;
    auto list = std::dynamic_pointer_cast<ContactPersonsListViewController>(h.top());
    if (!list || !h.driver.waitUntil([&] { return list->loaded(); })) return nullptr;
    h.driver.settle();
    return list;
}

// The card's header and rows, and what each value offers: call, copy, mail.
TEST(ContactCardScreen, ShowsTheCardAndActsOnValues) {
    QrHost h;
    ASSERT_TRUE(h.scan(kCard));
    auto screen = card(h);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->nameLabel()->text(), "Doe John");
    EXPECT_EQ(screen->titleLabel()->text(), "Pilot");
    std::set<std::string> labels;
    for (const auto& row : screen->finalArr()) labels.insert(row.contentLabel);
    EXPECT_EQ(labels, (std::set<std::string>{"公司", "移动电话", "工作邮箱", "住宅地址", "国内地址", "生日", "备注"}));
    EXPECT_EQ(AddContactPersonViewController::rowHeightForTextHeight(17), 45);
    EXPECT_EQ(AddContactPersonViewController::rowHeightForTextHeight(40), 65);
    const auto buttons = h.driver.findAll("13900001111", [](ui::View& v) { return dynamic_cast<ui::Button*>(&v); });
    ASSERT_EQ(buttons.size(), 1u) << "an actionable value is a button";
    auto number = std::static_pointer_cast<ui::Button>(buttons[0]);
    EXPECT_EQ(number->titleLabel()->font(), ui::Font::named("Arial", 14));

    ASSERT_TRUE(h.driver.tap("13900001111")) << h.driver.lastError();
    EXPECT_EQ(ui::Application::shared().visibleAlert()->title(), "13900001111可能是一个电话号码，你可以");
    ASSERT_TRUE(h.driver.tap("呼叫"));
    ASSERT_TRUE(onNumber(h, "复制")) << h.driver.lastError();
    EXPECT_EQ(device::Pasteboard::string(), "13900001111");
    ASSERT_TRUE(h.driver.tap("john@example.com"));
    ASSERT_TRUE(h.driver.tap("使用默认邮件账户")) << h.driver.lastError();
    EXPECT_EQ(ui::Application::shared().openedURLs(),
              (std::vector<std::string>{"tel://13900001111", "mailto://john@example.com"}));
    ASSERT_TRUE(onNumber(h, "添加到手机通讯录", "取消")) << h.driver.lastError();
    EXPECT_EQ(h.top(), screen);
}

// Saving fills the new person from the card; confirming writes the book and comes back.
TEST(ContactCardScreen, SaveOffersTheWholeCardAsANewPerson) {
    QrHost h;
    ASSERT_TRUE(h.scan(kCard));
    auto screen = card(h);
    ASSERT_TRUE(h.driver.tap("保存")) << h.driver.lastError();
    auto newPerson = personScreen(h);
    ASSERT_TRUE(newPerson);
    const auto& p = newPerson->displayedPerson();
    EXPECT_EQ(p.lastName, "Doe");
    EXPECT_EQ(p.firstName, "John");
    EXPECT_EQ(p.middleName, "");
    EXPECT_EQ(p.jobTitle, "Pilot");
    EXPECT_EQ(p.organization, "Lanyu");
    EXPECT_EQ(p.note, "met in Kunming");
    EXPECT_EQ(p.birthday, "1990-01-02");
    EXPECT_EQ(p.phones, (std::vector<device::LabeledValue>{{"13900001111", device::kLabelMobile}}));
    EXPECT_EQ(p.emails, (std::vector<device::LabeledValue>{{"john@example.com", device::kLabelWork}}));
    ASSERT_EQ(p.addresses.size(), 1u); // the domestic address is not written
    EXPECT_EQ(p.addresses[0].label, device::kLabelHome);
    EXPECT_EQ(p.addresses[0].fields.at("street"), "Main Road 1;Town;100000;Land");
    EXPECT_EQ(p.addresses[0].fields.at("city"), "");
    ASSERT_TRUE(h.driver.tap("完成")) << h.driver.lastError();
    h.driver.settle();
    EXPECT_EQ(h.top(), screen);
    ASSERT_EQ(device::AddressBook::storedPeople().size(), 1u);
    EXPECT_EQ(device::AddressBook::storedPeople()[0].lastName, "Doe");
}

// A card as phones write it, lines ended by CR LF: the name's parts go to their fields, the
// header writes a Chinese name together, and the birthday is saved.
TEST(ContactCardScreen, AStructuredNameAndACardWithCrLfLines) {
    QrHost h;
    ASSERT_TRUE(h.scan("BEGIN:VCARD\r\nVERSION:3.0\r\nN:张;小羽;;;\r\nBDAY:1990-01-02\r\nTEL;CELL:139\r\nEND:VCARD\r\n"));
    auto screen = card(h);
    ASSERT_TRUE(screen) << h.driver.dump();
    EXPECT_EQ(screen->nameLabel()->text(), "张小羽");
    ASSERT_TRUE(h.driver.tap("保存")) << h.driver.lastError();
    auto newPerson = personScreen(h);
    ASSERT_TRUE(newPerson);
    const auto& p = newPerson->displayedPerson();
    EXPECT_EQ(p.lastName, "张");
    EXPECT_EQ(p.firstName, "小羽");
    EXPECT_EQ(p.birthday, "1990-01-02");
    EXPECT_EQ(p.phones, (std::vector<device::LabeledValue>{{"139", device::kLabelMobile}}));
}

// The new person is the phone's own screen: it speaks the device's language, not the client's.
TEST(ContactCardScreen, TheNewPersonScreenSpeaksTheDevicesLanguage) {
    struct Case {
        const char* device;
        const char* title;
        const char* company;
        const char* done;
    } cases[] = {{"ja", "新規連絡先", "会社 Lanyu", "完了"},
                 {"en", "New Contact", "Company Lanyu", "Done"},
                 {"zh-Hant", "新增聯絡人", "公司 Lanyu", "完成"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        QrHost h;
        foundation::Locale::setPreferredLanguages({c.device});
        ASSERT_TRUE(h.scan(kCard));
        auto screen = card(h);
        ASSERT_TRUE(h.driver.tap("保存")) << h.driver.lastError();
        auto newPerson = personScreen(h);
        ASSERT_TRUE(newPerson);
        EXPECT_EQ(newPerson->title(), c.title);
        EXPECT_TRUE(h.driver.find(c.company)) << h.driver.dump();
        ASSERT_TRUE(h.driver.tap(c.done)) << h.driver.lastError();
        h.driver.settle();
        EXPECT_EQ(h.top(), screen);
        foundation::Locale::reset();
    }
}

// A name-only MECARD has no rows and saves a last name only; a number alone makes a new
// contact; cancelling writes nothing.
TEST(ContactCardScreen, NameOnlyCardAndNewContactFromANumber) {
    QrHost h;
    ASSERT_TRUE(h.scan("MECARD:N:Li,Lei;;"));
    auto screen = card(h);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->nameLabel()->text(), "Li,Lei");
    EXPECT_TRUE(screen->finalArr().empty());
    ASSERT_TRUE(h.driver.tap("保存"));
    EXPECT_EQ(personScreen(h)->displayedPerson().lastName, "Li,Lei");
    EXPECT_EQ(personScreen(h)->displayedPerson().firstName, "");
    ASSERT_TRUE(h.driver.tap("取消")) << h.driver.lastError();
    h.driver.settle();
    EXPECT_EQ(h.top(), screen);
    EXPECT_TRUE(device::AddressBook::storedPeople().empty());

    h.nav().popToRoot(false);
    h.driver.settle();
    ASSERT_TRUE(h.scan(kCard));
    ASSERT_TRUE(onNumber(h, "添加到手机通讯录", "创建联系人")) << h.driver.lastError();
    EXPECT_EQ(personScreen(h)->displayedPerson().phones,
              (std::vector<device::LabeledValue>{{"13900001111", device::kLabelMain}}));
    ASSERT_TRUE(h.driver.tap("完成"));
    h.driver.settle();
    EXPECT_EQ(h.top()->className(), "AddContactPersonViewController");
    EXPECT_EQ(device::AddressBook::storedPeople().size(), 1u);
}

// The list: pinyin and Latin initials, "无姓名" under "#" first, digits only and the first
// number; choosing one of two people of the same name edits that very person.
TEST(ContactCardScreen, ListAddsTheNumberToTheChosenPerson) {
    QrHost h;
    device::AddressBook::setPeople({
        {"", "", "王", {"(010) 8888-\xC2\xA0" "1234", "222", "333"}},
        {"", "", "", {"9"}},
        {"lei", "", "li", {}},
        {"Ann", "", "Lee", {"1"}},
        {"Ann", "", "Lee", {"2"}},
    });
    auto list = openList(h);
    ASSERT_TRUE(list) << h.driver.lastError();
    EXPECT_EQ(list->phoneNum(), "13900001111");
    EXPECT_EQ(list->sectionArray(), (std::vector<std::string>{"#", "L", "W"}));
    EXPECT_EQ(list->contactsTableView()->sectionIndexBackgroundColor(), ui::Color::clear());
    EXPECT_TRUE(h.driver.find("无姓名"));
    EXPECT_TRUE(h.driver.find("01088881234"));
    EXPECT_FALSE(h.driver.find("222"));

    const auto people = device::AddressBook::storedPeople();
    ASSERT_TRUE(h.driver.selectRow(list->contactsTableView(), 1, 2)) << h.driver.lastError(); // the second Ann Lee
    auto editor = personScreen(h);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->displayedPerson().recordId, people[4].recordId);
    EXPECT_EQ(editor->displayedPerson().phones,
              (std::vector<device::LabeledValue>{"2", {"13900001111", device::kLabelMain}}));
    ASSERT_TRUE(h.driver.tap("完成"));
    h.driver.settle();
    EXPECT_EQ(h.top()->className(), "AddContactPersonViewController");
    EXPECT_EQ(device::AddressBook::storedPeople()[4].phones.size(), 2u);
    EXPECT_EQ(device::AddressBook::storedPeople()[3].phones.size(), 1u);

    h.nav().popToRoot(false);
    h.driver.settle();
    list = openList(h);
    ASSERT_TRUE(list) << h.driver.lastError();
    ASSERT_TRUE(h.driver.selectRow(list->contactsTableView(), 2, 0));
    EXPECT_EQ(personScreen(h)->displayedPerson().phones.size(), 4u); // three of hers and the scanned one
}

// The new person, from the card or from the list, comes with the navigation bar shown, tinted
// white on the flat systems (7 and later) and left as it was before them.
TEST(ContactCardScreen, TheNewPersonScreenIsTintedWhiteFromSystemSevenOn) {
    for (const auto& [version, white] : {std::pair{"7.0", true}, std::pair{"6.1", false}}) {
        SCOPED_TRACE(version);
        ui::Device::setSystemVersion(version);
        {
            QrHost h;
            device::AddressBook::setPeople({{"Ann", "", "Lee", {"1"}}});
            const auto before = h.nav().navigationBar()->tintColor();
            ASSERT_NE(before, ui::Color::white());
            const auto expected = white ? std::optional(ui::Color::white()) : before;
            ASSERT_TRUE(h.scan(kCard));
            ASSERT_TRUE(h.driver.tap("保存")) << h.driver.lastError();
            ASSERT_TRUE(personScreen(h));
            EXPECT_FALSE(h.nav().isNavigationBarHidden());
            EXPECT_EQ(h.nav().navigationBar()->tintColor(), expected);
            ASSERT_TRUE(h.driver.tap("取消")) << h.driver.lastError();
            h.driver.settle();

            h.nav().navigationBar()->setTintColor(before);
            ASSERT_TRUE(onNumber(h, "添加到手机通讯录", "添加到现有联系人")) << h.driver.lastError();
            auto list = std::dynamic_pointer_cast<ContactPersonsListViewController>(h.top());
            ASSERT_TRUE(list);
            ASSERT_TRUE(h.driver.waitUntil([&] { return list->loaded(); }));
            h.driver.settle();
            ASSERT_TRUE(h.driver.selectRow(list->contactsTableView(), 0, 0)) << h.driver.lastError();
            ASSERT_TRUE(personScreen(h));
            EXPECT_FALSE(h.nav().isNavigationBarHidden());
            EXPECT_EQ(h.nav().navigationBar()->tintColor(), expected);
        }
        ui::Device::reset();
    }
}

// Before system 6 the address book has no permission: the list shows everybody without a
// prompt, whatever the traveller would have answered, and a chosen person opens in the editor;
// from 6 on the prompt comes first.
TEST(ContactCardScreen, TheListAsksForAccessFromSystemSixOn) {
    for (const auto& c : lanyu::testing::kAddressBookAccessCases) {
        SCOPED_TRACE(c.system);
        ui::Device::setSystemVersion(c.system);
        {
            QrHost h;
            device::AddressBook::setPeople({{"Ann", "", "Lee", {"1"}}});
            device::AddressBook::setUserAllows(c.userAllows);
            auto list = openList(h);
            ASSERT_TRUE(list) << h.driver.lastError();
            EXPECT_EQ(device::AddressBook::accessRequests(), c.prompts);
            EXPECT_EQ(list->sectionArray(), (std::vector<std::string>{"L"}));
            ASSERT_TRUE(h.driver.selectRow(list->contactsTableView(), 0, 0)) << h.driver.lastError();
            auto editor = personScreen(h);
            ASSERT_TRUE(editor);
            EXPECT_EQ(editor->displayedPerson().phones,
                      (std::vector<device::LabeledValue>{"1", {"13900001111", device::kLabelMain}}));
        }
        ui::Device::reset();
    }
}

// Refused or unanswered access: an empty list, no message.
TEST(ContactCardScreen, NoAccessGivesAnEmptyList) {
    for (const bool withheld : {false, true}) {
        SCOPED_TRACE(withheld ? "unanswered" : "refused");
        QrHost h;
        device::AddressBook::setPeople({{"Ann", "", "Lee", {"1"}}});
        if (withheld) device::AddressBook::setAnswerWithheld(true);
        else device::AddressBook::setUserAllows(false);
        ASSERT_TRUE(h.scan(kCard));
        ASSERT_TRUE(onNumber(h, "添加到手机通讯录", "添加到现有联系人"));
        auto list = std::dynamic_pointer_cast<ContactPersonsListViewController>(h.top());
        ASSERT_TRUE(list);
        if (withheld) {
            // The clock moves once the prompt shows, as a person's waiting would.
            ASSERT_TRUE(h.driver.waitUntil([] { return device::AddressBook::openPrompts() > 0; }, 10));
            EXPECT_FALSE(list->loaded()) << "the prompt is still open";
            h.driver.advance(ContactPersonsListViewController::kAccessWaitSeconds); // the time-out
        }
        ASSERT_TRUE(h.driver.waitUntil([&] { return list->loaded(); }, 10));
        EXPECT_TRUE(list->sectionArray().empty());
        EXPECT_EQ(h.alertMessage(), "");
    }
}

} // namespace
