/*
 * Checks how a reply body is judged and how failures carry their details. examineBody goes through
 * its steps in order: the body must not be empty, must parse within the depth limit, must be an
 * object if that is required, and must have the status "Y" unless the status is skipped.
 * ReplyTexts supplies the text for each step, so callers can word the same failure differently.
 * The last test covers the exception types and their common base NamedException.
 */
#include <gtest/gtest.h>

#include <functional>

#include "classes/common/CacheException.h"
#include "classes/common/InvalidArgumentException.h"
#include "classes/common/JSONException.h"
#include "classes/common/RemoteAccessException.h"
#include "classes/common/ReplyExamination.h"
#include "classes/common/RequestResult.h"
#include "classes/common/ResourceIntegrityException.h"

namespace {

// Each step gets a text of its own, so the returned error shows which step refused the body.
ReplyTexts namedTexts() {
    ReplyTexts t;
    t.noBody = "no body";
    t.notJson = "not json";
    t.notObject = "not object";
    // The keys are tried in this order and empty texts are passed over: an empty errMsg with
    // statusDescription "busy" gives "busy".
    t.messageKeys = {"errMsg", "statusDescription"};
    t.refusalFallback = "refused";
    t.codeKey = "errorCode";
    return t;
}

TEST(ReplyExaminationTest, BodiesGiveTheirTexts) {
    // Well-formed JSON nested one level past the limit, so it is the depth that makes it count as
    // unreadable.
    const std::string deep = std::string(kMaxReplyDepth + 1, '[') + std::string(kMaxReplyDepth + 1, ']');
    // Brackets inside a string are text and must not count as nesting, so this body passes.
    const std::string deepInString = "{\"a\":\"" + std::string(500, '[') + "\",\"statusCode\":\"Y\"}";
    // Only the string "Y" counts as success; true and lowercase "y" are both refused. The code
    // stays empty when the reply has no errorCode.
    struct Case {
        std::string body;
        bool ok;
        std::string text, code;
    } cases[] = {
        {"", false, "no body", ""},
        {"<html>", false, "not json", ""},
        {deep, false, "not json", ""},
        {"[1,2]", false, "not object", ""},
        {R"({"statusCode":"Y","x":1})", true, "", ""},
        {deepInString, true, "", ""},
        {R"({"statusCode":"N","errMsg":"","statusDescription":"busy","errorCode":"E1"})", false, "busy", "E1"},
        {R"({"statusCode":"N","errMsg":"first"})", false, "first", ""},
        {R"({"statusCode":true})", false, "refused", ""},
        {R"({"statusCode":"y"})", false, "refused", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.substr(0, 60));
        auto r = examineBody(c.body, namedTexts());
        ASSERT_EQ(r.ok(), c.ok);
        if (!c.ok) {
            EXPECT_EQ(r.error(), c.text);
            EXPECT_EQ(r.code(), c.code);
        }
    }
}

TEST(ReplyExaminationTest, DefaultsAreTheNetworkMessageAndPlainSkipsTheStatus) {
    EXPECT_EQ(examineBody("", ReplyTexts::standard()).error(), RequestResult::networkMessage());
    // An empty object has no status and no message, so it is refused with the fallback text.
    EXPECT_EQ(examineBody("{}", ReplyTexts::standard()).error(), RequestResult::networkMessage());
    auto asIs = ReplyTexts::standard();
    // The message is now taken as it stands, so a missing one gives an empty text in place of the
    // fallback.
    asIs.refusalTextAsIs = true;
    EXPECT_EQ(examineBody(R"({"statusCode":"N"})", asIs).error(), "");
    auto plain = examineBody(R"({"result":"0"})", ReplyTexts::plain());
    ASSERT_TRUE(plain);
    EXPECT_EQ((*plain)["result"], "0");
    auto list = ReplyTexts::plain();
    // A top-level array passes once an object is no longer required.
    list.requireObject = false;
    EXPECT_TRUE(examineBody("[\"a\",\"b\"]", list));
}

TEST(FailureTypesTest, EveryKindCarriesNameReasonAndUserInformation) {
    const nlohmann::json info = {{"url", "tovane3g/a.wr"}, {"status", 500}};
    struct Case {
        const char* kind;
        // Each throw sits in its own lambda because throw uses the static type of its expression;
        // passing the objects through a base reference would throw plain NamedException.
        std::function<void()> raise;
    } cases[] = {
        {"named", [&] { throw NamedException("A|b:", "原因", info); }},
        {"remote", [&] { throw RemoteAccessException("A|b:", "原因", info); }},
        {"cache", [&] { throw CacheException("A|b:", "原因", info); }},
        {"argument", [&] { throw InvalidArgumentException("A|b:", "原因", info); }},
        {"json", [&] { throw JSONException("A|b:", "原因", info); }},
        {"integrity", [&] { throw ResourceIntegrityException("A|b:", "原因", info); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        try {
            c.raise();
            ADD_FAILURE() << "nothing raised";
        } catch (const NamedException& e) {
            const NamedException copy = e; // what a handler keeps outlives the throw
            EXPECT_EQ(copy.name(), "A|b:");
            EXPECT_EQ(copy.reason(), "原因");
            EXPECT_EQ(copy.userInfo(), info);
        }
    }
    // Leaving out the user information gives a null JSON value, not an empty object.
    EXPECT_TRUE(RemoteAccessException("RemoteAccessException", "x").userInfo().is_null());
    // JSONException can also be handled as a DataException.
    EXPECT_THROW(throw JSONException("", ""), DataException);
}

} // namespace
