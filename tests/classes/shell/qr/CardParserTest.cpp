/*
 * Table-driven checks of the card parsers and of the static helpers that turn values into rows,
 * address fields and birthdays, with no screen or host involved. Card text goes through one of two
 * parsers chosen by its prefix, and the resulting card is compared as a whole. The row and address
 * tests pass keys and strings straight in, so a failure there does not come from parsing. The row
 * test sets the user language first, because its expected labels are localized.
 */
#include <gtest/gtest.h>

#include "classes/common/InternationalUtil.h"
#include "classes/shell/qr/AddContactPersonViewController.h"
#include "classes/shell/qr/ResolveVcard.h"
#include "classes/shell/qr/VCardInfo.h"

namespace {

// With a start position of 0, rfind can match only at the very beginning, so this is a plain
// prefix test. A leading space is enough to send " BEGIN:VCARD..." to the other parser, which is
// expected to give an empty card.
ContactCard parseCard(const std::string& text) {
    return text.rfind("BEGIN:VCARD", 0) == 0 ? ResolveVcard::vcardTurnToMutableArray(text)
                                             : ResolveVcard::mecardTurnToMutableArray(text);
}

// Each text and the whole card it gives.
TEST(CardParser, TextsAndTheirCards) {
    struct Case {
        std::string text;
        ContactCard card;
    };
    // vCard addresses lose their empty pieces while names keep theirs: ";;Main Road
    // 1;Town;;100000;Land" becomes four pieces, but "Doe;John;;;" stays as it is. For a repeated
    // plain key the last value stays, as with TEL 111 and then 222.
    const std::vector<Case> cases = {
        {"MECARD:N:Li,Lei;TEL:111;TEL:222;EMAIL:a@b.cn;;", {{"NAME", "Li,Lei"}, {"TEL", "222"}, {"EMAIL", "a@b.cn"}}},
        {"CARD:EM:x@y.cn;COR:Lanyu;ADR:1,Road,Town;URL:http://a.cn;NOTE:n;", {{"EMAIL", "x@y.cn"}, {"ORG", "Lanyu"}, {"ADR", "1,Road,Town"}, {"URL", "http://a.cn"}}},
        {"BEGIN CARD:N:Wang;TEL:1\\;2;", {{"NAME", "Wang"}, {"TEL", "1\\"}}},
        {"MECARD:", {}},
        {"BEGIN:VCARD\nTEL;HOME;FAX:123\nEND:VCARD", {{"HOMEFAX", "123"}}},
        {"BEGIN:VCARD\nTEL;WORK;FAX:1\nTEL;FAX:2\nEND:VCARD", {{"WORKFAX", "2"}}},
        {"BEGIN:VCARD\nTEL;WORK;VOICE:123\nEND:VCARD", {{"WORKVOICE", "123"}}},
        {"BEGIN:VCARD\nTEL;VOICE:123\nTEL;X:9\nEND:VCARD", {}},
        {"BEGIN:VCARD\nTEL;TYPE=CELL:123\nEND:VCARD", {{"CELLVOICE", "123"}}},
        {"BEGIN:VCARD\nTEL;PREF:1:2\nEND:VCARD", {{"PREFVOICE", "1"}}},
        {"BEGIN:VCARD\nADR;HOME:;;Main Road 1;Town;;100000;Land\nEND:VCARD", {{"HOMEADR", "Main Road 1;Town;100000;Land"}}},
        {"BEGIN:VCARD\nADR;DOM:;;Road;Town;;1;Land\nADR:;;x;;y\nEND:VCARD", {{"DOMADR", "Road;Town;1;Land"}, {"ADR", "x;y"}}},
        {"BEGIN:VCARD\nEMAIL;INTERNET:a@b.cn\nEMAIL;HOME:h@b.cn\nEND:VCARD", {{"HOMEEMAIL", "h@b.cn"}}},
        {"BEGIN:VCARD\r\nVERSION:3.0\r\nN:Doe;John;;;\r\nFN:John Doe\r\nEND:VCARD\r\n", {{"NAME", "Doe;John;;;"}, {"FNAME", "John Doe"}}},
        {"BEGIN:VCARD\r\nBDAY:1990-01-02\r\nTEL;CELL;VOICE:139\r\nEND:VCARD\r\n", {{"BDAY", "1990-01-02"}, {"CELLVOICE", "139"}}},
        {"BEGIN:VCARD\nN:First\nN:Second\nN;CHARSET=UTF-8:Third\nNICKNAME:Jo\nBDAY:1990-01-02\nEND:VCARD", {{"NAME", "Second"}, {"NICKNAME", "Jo"}, {"BDAY", "1990-01-02"}}},
        {"BEGIN:VCARD\nVERSION:3.0\nEND:VCARD", {}},
        {" BEGIN:VCARD\nN:Doe\nEND:VCARD", {}},
        {"BEGIN:VCARD", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseCard(c.text), c.card);
    }
}

// Labels and actions of the rows: numbers call, mail mails, a web address opens; the formatted
// name has no row.
TEST(CardParser, RowsCarryTheirLabelAndAction) {
    InternationalUtil::setUserlanguage("zh-Hans");
    struct Case {
        std::string key, label;
        int action;
    };
    const std::vector<Case> cases = {
        {"TEL", "电话", VCardInfo::kTelephone},      {"HOMEFAX", "住宅传真", VCardInfo::kTelephone},
        {"WORKEMAIL", "工作邮箱", VCardInfo::kEmail}, {"URL", "个人主页", VCardInfo::kWebAddress},
        {"DOMADR", "国内地址", VCardInfo::kNoAction}, {"NOTE", "备注", VCardInfo::kNoAction},
        {"FNAME", "", VCardInfo::kNoAction},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const auto row = VCardInfo::getVcardInfo(c.key, "v");
        EXPECT_EQ(row.contentLabel, c.label);
        EXPECT_EQ(row.httpClass, c.action);
        EXPECT_EQ(row.isHttpLabel, c.action != VCardInfo::kNoAction);
        // An empty expected label stands for a key without a row, so even the value "v" passed in
        // must not come through.
        EXPECT_EQ(row.content, c.label.empty() ? "" : "v");
    }
}

// Six pieces fill the address; any other count is all street. Birthdays in the two date forms.
TEST(CardParser, AddressPiecesAndBirthdays) {
    const auto six = AddContactPersonViewController::getAddressInfoFrom("CN;China;Main Road 1;Beijing;Chaoyang;100000");
    EXPECT_EQ(six.fields, (std::map<std::string, std::string>{{"countryCode", "CN"}, {"country", "China"},
                                                              {"street", "Main Road 1"}, {"state", "Beijing"},
                                                              {"city", "Chaoyang"}, {"zip", "100000"}}));
    for (const std::string text : {"a;b;c;d;e", "Main Road 1;Town;100000;Land", "a;b;c;d;e;f;g"}) {
        const auto other = AddContactPersonViewController::getAddressInfoFrom(text);
        EXPECT_EQ(other.fields.at("street"), text);
        // The joined string is empty only if all three parts are, and at() throws on an absent
        // key, so the fields must be present but blank.
        EXPECT_EQ(other.fields.at("city") + other.fields.at("zip") + other.fields.at("country"), "");
    }
    EXPECT_EQ(AddContactPersonViewController::birthdayOf("1990-01-02"), "1990-01-02");
    EXPECT_EQ(AddContactPersonViewController::birthdayOf("19900102"), "1990-01-02");
    // A trailing carriage return already makes a date unreadable, so CR LF line ends have to be
    // stripped before a birthday gets here.
    for (const std::string text : {"1990-01-02\r", "02.01.1990", "", "1990-1-2"})
        EXPECT_EQ(AddContactPersonViewController::birthdayOf(text), std::nullopt) << text;
}

} // namespace
