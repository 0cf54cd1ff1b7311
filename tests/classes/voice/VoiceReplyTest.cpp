#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "classes/voice/VAService.h"
#include "hostsim/sample/SampleTimetable.h"
#include "platform/foundation/Sandbox.h"
#include "tests/classes/voice/VoiceFixture.h"
#include "tests/support/DeepJson.h"

namespace {
using namespace voicetest;

TEST(VoiceReplyReaders, ReadTheReplyAndTheCityNames) {
    const std::string r = reply("去北京", "好的", "机票预订", {{"localQuery", "1"}, {"roundTrip", "yes"}}).dump();
    EXPECT_EQ(VAService::getInput(r), "去北京");
    EXPECT_EQ(VAService::getAction(r), "机票预订");
    EXPECT_EQ(VAService::getLocalQuery(r), "1");
    EXPECT_EQ(VAService::getRoundTrip(r), "yes");
    // An empty input reads as no value, while an empty output below stays an empty text. The chat
    // relies on the first: such a reply gets no bubble for the sentence.
    EXPECT_EQ(VAService::getInput(reply("", "x").dump()), std::nullopt);
    EXPECT_EQ(VAService::getOutput(reply("a", "").dump()), "");
    EXPECT_EQ(VAService::getResult("not json"), std::nullopt);
    // Here "semantics" is a text instead of an object; the reader gives no value rather than
    // failing.
    EXPECT_EQ(VAService::getAction(R"({"result":{"semantics":"x"}})"), std::nullopt);
    EXPECT_EQ(VAService::errorReturn(R"({"errId":70904})"), 70904);
    EXPECT_EQ(VAService::errorReturn("{}"), 0);
    // Just one trailing 市 is removed: 市市 keeps its first character, and 市 alone becomes empty.
    const std::vector<std::pair<std::string, std::string>> cities = {
        {"上海市", "上海"}, {"市市", "市"}, {"北京", "北京"}, {"市", ""}};
    for (const auto& [in, out] : cities) EXPECT_EQ(VAService::getClearCityName(in), out) << in;
    EXPECT_EQ(VAService::getClearCityName(std::nullopt), std::nullopt);
}

// The service's error number may come as any JSON number or as a text.
TEST(VoiceReplyReaders, AnErrorNumberIsReadWithinAnIntegersRange) {
    // Numbers outside the range are clamped: 1e300 and 18446744073709551615, the largest unsigned
    // 64-bit value, both give INT_MAX, and -1e300 gives INT_MIN. Anything that is neither number
    // nor text, like the array, reads as 0, the same as a missing number.
    const std::vector<std::pair<std::string, int>> cases = {
        {R"({"errId":70904.0})", 70904},        {R"({"errId":"70200"})", 70200},
        {R"({"errId":1e300})", INT_MAX},        {R"({"errId":-1e300})", INT_MIN},
        {R"({"errId":18446744073709551615})", INT_MAX}, {R"({"errId":[1]})", 0},
    };
    for (const auto& [text, id] : cases) EXPECT_EQ(VAService::errorReturn(text), id) << text;
}

// A reply nested far deeper than any the service sends reads as no reply at all, at whatever
// level the nesting sits.
TEST(VoiceReplyReaders, AReplyNestedTooDeepGivesNothing) {
    const std::string deep = lanyu::testing::nestedArrays();
    // The deep part moves from the whole text down to the parameters, with valid fields beside it.
    // Those must be refused too: errorReturn() gives 0 although 70904 stands at the top level, and
    // the readable input 去北京 is not returned.
    const std::vector<std::pair<std::string, std::string>> replies = {
        {"whole", deep},
        {"result", R"({"errId":70904,"result":)" + deep + "}"},
        {"input", R"({"errId":70904,"result":{"input":"去北京","output":)" + deep + "}}"},
        {"param", R"({"errId":70904,"result":{"input":"去北京","semantics":{"request":{"action":"机票预订","param":)" +
                      deep + "}}}}"},
    };
    for (const auto& [name, r] : replies) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(VAService::getResult(r));
        EXPECT_FALSE(VAService::getInput(r));
        EXPECT_FALSE(VAService::getOutput(r));
        EXPECT_FALSE(VAService::getAction(r));
        EXPECT_FALSE(VAService::getParamDic(r));
        EXPECT_FALSE(VAService::getLocalQuery(r));
        EXPECT_EQ(VAService::errorReturn(r), 0);
    }
}

// The stand-in's dialog file holds the service's replies: one nested deeper than any the service
// sends makes the file unreadable.
TEST(SpeechDialogFile, AFileNestedTooDeepIsRefused) {
    const auto path = foundation::Sandbox::tmp() / "dialog.json";
    const std::pair<std::string, bool> files[] = {
        {json{{"replies", {{"去北京", reply("去北京", "好的")}}}, {"heard", {"去北京"}}}.dump(), true},
        {R"({"replies":{"去北京":)" + lanyu::testing::deepUnder("result") + "}}", false},
    };
    for (const auto& [text, read] : files) {
        // The temporary stream closes at the end of this statement, so the text is fully written
        // before the file is loaded.
        std::ofstream(path, std::ios::trunc) << text;
        EXPECT_EQ(sdk::Speech::loadDialogFile(path.string()), read) << text.substr(0, 40);
        // Drops what the file loaded, so the next one is judged on its own.
        sdk::Speech::reset();
    }
}

class VoiceReplyTest : public VoiceFixture {};

TEST_F(VoiceReplyTest, AReplyNestedTooDeepShowsAndSpeaksNothing) {
    open();
    const auto shown = assistant->itemViewArray().size();
    // The reply is set as raw text. Input and output are well formed, so only the depth of
    // "semantics" can keep them from being shown and spoken.
    sdk::Speech::setReplyText("深", R"({"result":{"input":"深","output":"好的","semantics":)" +
                                        lanyu::testing::nestedArrays() + "}}");
    // typeAndSend() is used instead of ask(), which would wait for a new chat item that is not to
    // come.
    typeAndSend("深");
    idle();
    EXPECT_EQ(assistant->itemViewArray().size(), shown);
    EXPECT_TRUE(spokenTexts().empty());
}

TEST_F(VoiceReplyTest, AnAnswerWithoutASentenceStandsAloneAndAReplyWithoutResultShowsNothing) {
    open();
    ask("嗯", reply("", "请再说一遍"));
    // Two items: the prompt and the answer. The empty input adds no bubble for the traveller.
    ASSERT_EQ(assistant->itemViewArray().size(), 2u);
    const auto [text, mine] = bubble(assistant->itemViewArray()[1]);
    EXPECT_EQ(text, "请再说一遍");
    EXPECT_FALSE(mine);
    EXPECT_EQ(spokenTexts(), std::vector<std::string>{"请再说一遍"});

    // A reply with no "result" leaves both the chat and the spoken texts as they were.
    sdk::Speech::setReply("空", json{{"other", 1}});
    typeAndSend("空");
    idle();
    EXPECT_EQ(assistant->itemViewArray().size(), 2u);
    EXPECT_EQ(spokenTexts().size(), 1u);
}

TEST_F(VoiceReplyTest, ASentenceTheServiceCannotActOnGetsItsChatAnswer) {
    open();
    typeAndSend("给我唱首歌");
    idle();
    const auto texts = chatTexts();
    // Guards the step back by two from the end, which would be invalid on a shorter list.
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(texts.end() - 2, texts.end()),
              (std::vector<std::string>{"给我唱首歌", sdk::Speech::kFallbackAnswer}));
    EXPECT_EQ(spokenTexts(), std::vector<std::string>{sdk::Speech::kFallbackAnswer});
}

TEST_F(VoiceReplyTest, FoodWithAPositionShowsTheResultInsteadOfTheAnswer) {
    open();
    // No position, city or place: the answer like any other, no request.
    ask("附近美食", reply("附近美食", "您想吃什么", "餐饮查询", json::object()));
    EXPECT_EQ(chatTexts().back(), "您想吃什么");
    EXPECT_TRUE(host.requestsTo(hostsim::VoiceHost::kFoodPath).empty());

    allowLocation();
    device::LocationSimulator::setCoordinate(31.2304, 121.4737);
    d().runUntilIdle();
    ask("找吃的", reply("找吃的", "为您找到以下餐厅", "餐饮查询", json::object()));
    // Six items: the prompt, two from the first question, and three from the second: the sentence,
    // the food heading and the web view.
    d().waitUntil([&] { return assistant->itemViewArray().size() == 6; });
    const auto texts = chatTexts();
    EXPECT_EQ(std::vector<std::string>(texts.end() - 3, texts.end()),
              (std::vector<std::string>{"找吃的", "为您推荐以下美食", "<WebView>"}));
    EXPECT_EQ(spokenTexts(), std::vector<std::string>{"您想吃什么"}) << "the food answer is not spoken";
}

TEST_F(VoiceReplyTest, OnlyALocalRequestStartsAFlightSearch) {
    open();
    const json param = {{"departCity", {{"code", "SHA"}, {"name", "上海"}}},
                        {"arriveCity", {{"code", "PEK"}, {"name", "北京"}}},
                        {"departDate", hostsim::sampleToday()}};
    // The null value leaves "localQuery" out altogether; the other round sends it as "0". Both
    // count as not local, so the answer is shown and the search is not started, even though cities
    // and date are complete.
    for (const json& local : {json(nullptr), json("0")}) {
        json p = param;
        if (!local.is_null()) p["localQuery"] = local;
        ask("去北京", reply("去北京", "正在查询", "机票预订", p));
        idle();
        EXPECT_EQ(top(), assistant) << local;
        EXPECT_EQ(chatTexts().back(), "正在查询");
    }
    EXPECT_TRUE(host.requestsTo(hostsim::FlightSearchHost::kFlightsPath).empty());
}

TEST_F(VoiceReplyTest, TheWeatherRunsWithoutTheLocalGate) {
    open();
    ask("上海天气", reply("上海天气", "上海今天晴", "天气查询", {{"city", "上海"}}));
    // Four items: prompt, sentence, answer and web view. The parameters have no "localQuery", and
    // the fragment still comes.
    d().waitUntil([&] { return assistant->itemViewArray().size() == 4; });
    EXPECT_EQ(chatTexts().back(), "<WebView>");
}

class VoiceChatTest : public VoiceFixture {};

TEST_F(VoiceChatTest, TheTwentyFirstItemDropsTheOldestAndLiftsTheRest) {
    open();
    // The replies have an empty input, so each round adds a single item: after round i there are i
    // + 1, and 19 rounds with the prompt fill the chat to 20.
    for (int i = 1; i <= 19; ++i) {
        sdk::Speech::setReply("问" + std::to_string(i), reply("", "答" + std::to_string(i)));
        typeAndSend("问" + std::to_string(i));
        d().waitUntil([&] { return assistant->itemViewArray().size() == static_cast<std::size_t>(i + 1); });
    }
    ASSERT_EQ(assistant->itemViewArray().size(), 20u);
    // Measured before the next item pushes the prompt out; the expected positions are worked out
    // from these values.
    const double promptHeight = assistant->itemViewArray()[0]->frame().height();
    const double secondY = assistant->itemViewArray()[1]->frame().y();
    const double heightBefore = assistant->allItemHeight();
    ask("问20", reply("", "答20"));
    ASSERT_EQ(assistant->itemViewArray().size(), 20u);
    EXPECT_EQ(chatTexts().front(), "答1");
    // The rest moves up by the height of the dropped item plus the gap of 10. With a prompt 224
    // high the second item stands at 234 and lands at 0.
    EXPECT_EQ(assistant->itemViewArray()[0]->frame().y(), secondY - promptHeight - 10);
    EXPECT_EQ(assistant->itemViewArray()[0]->frame().y(), 0);
    const double last = assistant->itemViewArray().back()->frame().y();
    // The new item starts where the old content ended, less the same lift.
    EXPECT_EQ(last, heightBefore - promptHeight - 10);
    EXPECT_EQ(assistant->myScrollView()->contentOffset().y, last) << "the new item at the top";
}

TEST_F(VoiceChatTest, MoreAndLessTwiceRestoreTheLayout) {
    open();
    ask("你好", reply("你好", "你好呀"));
    std::vector<double> ys;
    for (const auto& item : assistant->itemViewArray()) ys.push_back(item->frame().y());
    const double height = assistant->allItemHeight();
    // Looks the prompt up afresh at each use, so the checks do not depend on a pointer taken
    // before the tap.
    auto prompt = [&] { return std::dynamic_pointer_cast<PromptView>(assistant->itemViewArray()[0]); };
    // Back up to the prompt, as a person scrolls.
    ASSERT_TRUE(d().scroll(assistant->myScrollView(), -assistant->myScrollView()->contentOffset().y)) << d().lastError();
    ASSERT_TRUE(d().tap(prompt()->moreButton())) << d().lastError() << d().dump();
    d().settle();
    EXPECT_EQ(prompt()->frame().height(), 310);
    EXPECT_EQ(prompt()->moreButton()->currentTitle(), "收起更多");
    // Opening the prompt takes it from 224 to 310, so the items below and the total height grow by
    // 86.
    EXPECT_EQ(assistant->itemViewArray()[1]->frame().y(), ys[1] + 86);
    EXPECT_EQ(assistant->allItemHeight(), height + 86);
    ASSERT_TRUE(d().tap(prompt()->moreButton())) << d().lastError() << d().dump();
    d().settle();
    EXPECT_EQ(prompt()->frame().height(), 224);
    // The second tap must bring every item back to its exact position, with no remainder left from
    // the shift.
    for (std::size_t i = 0; i < ys.size(); ++i) EXPECT_EQ(assistant->itemViewArray()[i]->frame().y(), ys[i]) << i;
    EXPECT_EQ(assistant->allItemHeight(), height);
}

} // namespace
