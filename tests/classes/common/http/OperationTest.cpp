// One HTTP operation against the fake host: what the host receives, which handler runs for
// which reply, time-outs, cancelling and the multipart body.
#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>

#include <nlohmann/json.hpp>

#include "classes/common/BaseEngine.h"
#include "classes/common/ReplyExamination.h"
#include "classes/common/RequestResult.h"
#include "hostsim/Reply.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/NetError.h"
#include "platform/ui/Application.h"
#include "tests/support/DeepJson.h"
#include "tests/support/HttpTestSupport.h"

namespace {

using httptest::HostTest;
using Params = HNNetworkOperation::Params;
using hostsim::Reply;

// Adds a gate to the host fixture: the reply of a held route waits until the test opens it. The
// gate is never closed again, so it serves one hold per test.
class OperationTest : public HostTest {
protected:
    // A route whose reply waits until release(), so a test can look at a running operation.
    void holdRoute(const std::string& path) {
        host.route("POST", path, [this](const hostsim::Request&) {
            std::unique_lock lock(m_);
            arrived_ = true;
            // The test sleeps in the main loop, so it is woken to look at the flag again.
            foundation::RunLoop::main().wakeUp();
            // The wait gives up the mutex, which lets waitUntilHeld and release take it meanwhile.
            cv_.wait(lock, [&] { return released_; });
            return Reply::text(200, "{}");
        });
    }
    void waitUntilHeld() {
        waitFor([&] {
            std::lock_guard lock(m_);
            return arrived_;
        });
    }
    // Can be called more than once: a test may open the gate itself and TearDown then does so
    // again.
    void release() {
        {
            std::lock_guard lock(m_);
            released_ = true;
        }
        cv_.notify_all();
    }
    void TearDown() override {
        // A handler still waiting uses the mutex and flags of this fixture, so it is let go before
        // the base class tears down and the members are destroyed.
        release();
        HostTest::TearDown();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool arrived_ = false, released_ = false;
};

TEST_F(OperationTest, PostsFormBodyWithUtf8ContentType) {
    host.route("POST", "form", Reply::text(200, "{}"));
    auto out = runToEnd(HNNetworkOperation::initWithURLString(url("form"), Params{{"a", "1"}, {"b", "x y"}}, "POST"));
    EXPECT_EQ(out->completions, 1);
    auto reqs = host.requestsTo("form");
    ASSERT_EQ(reqs.size(), 1u);
    // The raw body shows the escaping, and the field check below shows that the host decodes it
    // back to the same text.
    EXPECT_EQ(reqs[0].body, "a=1&b=x%20y");
    EXPECT_EQ(reqs[0].header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(reqs[0].field("b"), "x y");
}

// A 200 alone is no success: the error page arrives with status 200 and must still reach the error
// handler, with 200 as its code. Empty bodies count as success, while 304 and the out-of-range 600
// count as failures.
TEST_F(OperationTest, RepliesReachTheRightHandlerOnceOnTheMainThread) {
    struct Case {
        const char* name;
        Reply reply;
        bool success;
        long code;
    } cases[] = {
        {"json", Reply::text(200, "{\"a\":1}"), true, 0},
        {"empty 200", Reply::empty(), true, 0},
        {"error page", Reply::errorPage(), false, 200},
        {"304", Reply::status(304), false, 304},
        {"404", Reply::status(404), false, 404},
        {"500 with json", Reply::text(500, "{\"a\":1}"), false, 500},
        {"status 600", Reply::status(600), false, 600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row resets the route and builds a new operation, since an operation is finished
        // after one run.
        host.route("POST", "reply", c.reply);
        auto op = HNNetworkOperation::initWithURLString(url("reply"), Params{{"a", "1"}}, "POST");
        auto out = runToEnd(op);
        // Exactly one handler of either kind. A success that also reported an error would give
        // two.
        EXPECT_EQ(out->total(), 1);
        EXPECT_FALSE(out->offMain);
        EXPECT_TRUE(op->isFinished());
        if (c.success) {
            EXPECT_EQ(out->completions, 1);
        } else {
            ASSERT_EQ(out->errors, 1);
            EXPECT_EQ(out->error->domain, "网络连接异常,请稍后再试!");
            EXPECT_EQ(out->error->code, c.code);
            // A failure that came with a reply carries an object here. Failures without any reply,
            // such as a bad address or a time-out, carry null.
            EXPECT_TRUE(out->error->userInfo.is_object());
        }
    }
}

TEST_F(OperationTest, EmptyReplyHasEmptyDataAndNoJson) {
    host.route("POST", "empty", Reply::empty());
    auto op = HNNetworkOperation::initWithURLString(url("empty"), std::nullopt, "POST");
    auto out = runToEnd(op);
    ASSERT_EQ(out->completions, 1);
    // The data is present but empty, which is different from having no data. The JSON is absent,
    // because an empty text does not parse.
    EXPECT_EQ(op->responseData(), std::string());
    EXPECT_EQ(op->responseJSON(), std::nullopt);
    EXPECT_EQ(op->HTTPStatusCode(), 200);
}

// The body read as JSON through the bounded reader: nested deeper than any reply, it is no
// JSON, as a body that does not parse.
TEST_F(OperationTest, ABodyNestedTooDeepHasNoJson) {
    // The first two rows sit on both sides of the limit: kMaxReplyDepth levels are read, one more
    // is not.
    const struct {
        const char* name;
        std::string body;
        bool json;
    } cases[] = {
        {"as deep as a reply may be", lanyu::testing::nestedArrays(kMaxReplyDepth), true},
        {"one level deeper", lanyu::testing::nestedArrays(kMaxReplyDepth + 1), false},
        {"hostile", lanyu::testing::nestedArrays(), false},
        {"not JSON", "{\"a\":", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.route("POST", "deep", Reply::text(200, c.body));
        auto op = HNNetworkOperation::initWithURLString(url("deep"), std::nullopt, "POST");
        // The exchange completes in every row. Whether the body is JSON is decided when it is read
        // as such and does not turn the reply into a failure.
        ASSERT_EQ(runToEnd(op)->completions, 1);
        // The raw bytes stay available even when the JSON is refused.
        EXPECT_EQ(op->responseData(), c.body);
        EXPECT_EQ(op->responseJSON().has_value(), c.json);
    }
}

TEST_F(OperationTest, UnparsableUrlFailsOnceWithTheNetworkMessage) {
    auto op = HNNetworkOperation::initWithURLString("http://127.0.0.1/a b", Params{{"a", "1"}}, "POST");
    // Creation accepts the bad address. The failure is reported through the error handler once the
    // operation runs, so callers have a single path for errors.
    ASSERT_TRUE(op);
    auto out = runToEnd(op);
    ASSERT_EQ(out->errors, 1);
    EXPECT_EQ(out->completions, 0);
    // The same text as for a failed status; only the code tells the two apart.
    EXPECT_EQ(out->error->domain, RequestResult::networkMessage());
    EXPECT_EQ(out->error->code, net::kURLErrorBadURL);
    EXPECT_TRUE(out->error->userInfo.is_null());
}

TEST_F(OperationTest, TimeOutAfterThirtySecondsOfTheClock) {
    // Replaces the time of the platform clock for this scope, so thirty seconds pass without
    // waiting for them.
    foundation::ScopedManualClock clock;
    host.route("POST", "slow", Reply::text(200, "{}").withDelay(20));
    auto out = run(HNNetworkOperation::initWithURLString(url("slow"), std::nullopt, "POST"));
    // The clock may move only after the request has reached the host, when the exchange is known
    // to be under way.
    waitForRequests(1);
    clock.advance(29.0);
    // Gives a time-out that fires too early the chance to show itself before the count is checked
    // at 29 seconds.
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(out->total(), 0);
    // 29 + 2 = 31 seconds, just past the limit of 30.
    clock.advance(2.0);
    waitFor([&] { return out->total() > 0; });
    ASSERT_EQ(out->errors, 1);
    EXPECT_EQ(out->error->code, net::kURLErrorTimedOut);
    EXPECT_TRUE(out->error->userInfo.is_null());
}

TEST_F(OperationTest, CancelWhileRunningCallsNothing) {
    holdRoute("held");
    host.route("POST", "fast", Reply::text(200, "{}"));
    auto op = HNNetworkOperation::initWithURLString(url("held"), std::nullopt, "POST");
    auto out = run(op);
    waitUntilHeld();
    // Cancelling takes effect at once: both states are checked without running the loop in
    // between.
    op->cancel();
    EXPECT_TRUE(op->isCancelled());
    EXPECT_TRUE(op->isFinished());
    // The reply is let go only after the cancel, so it comes for an operation that no longer wants
    // it and must be dropped silently.
    release();
    // A later exchange completes after the held reply was answered.
    auto after = runToEnd(HNNetworkOperation::initWithURLString(url("fast"), std::nullopt, "POST"));
    EXPECT_EQ(after->completions, 1);
    EXPECT_EQ(out->total(), 0);
}

TEST_F(OperationTest, MultipartBodyWithExactLength) {
    host.route("POST", "upload", Reply::text(200, "{}"));
    auto op = HNNetworkOperation::initWithURLString(url("upload"), Params{{"a", "1"}, {"b", "2"}}, "POST");
    // The data ends in a line break of its own. A reader that trims line ends or stops at the
    // first one would lose bytes here.
    op->addData(std::string("\x01\x02\r\n", 4), "photo", "image/jpeg", "p.jpg");
    auto out = runToEnd(op);
    ASSERT_EQ(out->completions, 1);
    // Fields come first in name order, then the data part. A blank line ends the headers of each
    // part, and the last boundary carries two more hyphens. The four data bytes are followed by
    // the line break that belongs to the boundary, so two line breaks stand in a row.
    const std::string want =
        "--0xKhTmLbOuNdArY\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n"
        "--0xKhTmLbOuNdArY\r\nContent-Disposition: form-data; name=\"b\"\r\n\r\n2\r\n"
        "--0xKhTmLbOuNdArY\r\nContent-Disposition: form-data; name=\"photo\"; filename=\"p.jpg\"\r\n"
        "Content-Type: image/jpeg\r\nContent-Transfer-Encoding: binary\r\n\r\n" +
        std::string("\x01\x02\r\n", 4) + "\r\n--0xKhTmLbOuNdArY--\r\n";
    EXPECT_EQ(op->readonlyRequest().body(), want);
    auto reqs = host.requestsTo("upload");
    ASSERT_EQ(reqs.size(), 1u);
    // The length counts the bytes of the whole body, the closing boundary included.
    EXPECT_EQ(reqs[0].header("Content-Length"), std::to_string(want.size()));
    EXPECT_EQ(reqs[0].header("Content-Type"), "multipart/form-data; charset=utf-8; boundary=0xKhTmLbOuNdArY");
    ASSERT_TRUE(reqs[0].part("photo"));
    // The host's own parser must recover the four bytes exactly, which the comparison of the text
    // alone would not show.
    EXPECT_EQ(reqs[0].part("photo")->bytes, std::string("\x01\x02\r\n", 4));
    ASSERT_TRUE(reqs[0].part("a"));
    EXPECT_EQ(reqs[0].part("a")->bytes, "1");
}

// While an operation runs it holds a background task of the application, and each way of ending
// must give it back: success, failure and running out of time here, cancelling in the next test.
TEST_F(OperationTest, BackgroundGrantHeldWhileRunning) {
    auto& app = ui::Application::shared();
    host.route("POST", "quick", Reply::text(200, "{}"));
    host.route("POST", "missing", Reply::status(404));
    for (const char* path : {"quick", "missing"}) {
        SCOPED_TRACE(path);
        auto op = HNNetworkOperation::initWithURLString(url(path), std::nullopt, "POST");
        EXPECT_EQ(runToEnd(op)->total(), 1);
        EXPECT_EQ(op->backgroundTaskIdentifier(), ui::Application::kInvalidBackgroundTask);
        EXPECT_TRUE(app.backgroundTasks().empty());
    }

    holdRoute("held");
    auto op = HNNetworkOperation::initWithURLString(url("held"), std::nullopt, "POST");
    auto out = run(op);
    waitUntilHeld();
    // An assertion, because the lines below make sense only if a grant was really taken.
    ASSERT_NE(op->backgroundTaskIdentifier(), ui::Application::kInvalidBackgroundTask);
    EXPECT_EQ(app.backgroundTasks(), std::vector{op->backgroundTaskIdentifier()});
    app.enterBackground();
    // Out of time: the grant is given back and the exchange stops without a handler.
    app.expireBackgroundTasks();
    // Running out of time acts like a cancel, and already holds before the loop runs again.
    EXPECT_TRUE(op->isCancelled());
    EXPECT_TRUE(app.backgroundTasks().empty());
    release();
    // The gate is open now, so a handler that was wrongly still due gets its chance to run before
    // the count is checked.
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(out->total(), 0);
}

TEST_F(OperationTest, CancelGivesTheGrantBack) {
    holdRoute("held");
    auto op = HNNetworkOperation::initWithURLString(url("held"), std::nullopt, "POST");
    // The outcome is of no interest here. TearDown opens the gate for the request that is left
    // waiting at the host.
    run(op);
    waitUntilHeld();
    EXPECT_EQ(ui::Application::shared().backgroundTasks().size(), 1u);
    op->cancel();
    // Checked right after the cancel, without running the loop: the grant must not wait for the
    // host to answer.
    EXPECT_TRUE(ui::Application::shared().backgroundTasks().empty());
}

TEST_F(OperationTest, BodyEncodingsAndTheirContentTypes) {
    using Encoding = HNNetworkOperation::PostDataEncoding;
    // The second value has spaces and the characters <, & and >. The form escapes them with
    // percent signs, the property list as XML entities, while JSON and the custom text keep them
    // as they are.
    const Params fields{{"a", "1"}, {"b", "x <&> y"}};
    struct Case {
        const char* name;
        // Applied after creation, so the content type set at creation has to follow the new
        // choice. The first row does nothing and so shows the default.
        std::function<void(HNNetworkOperation&)> choose;
        Encoding encoding;
        std::string contentType, body;
    } cases[] = {
        {"form", [](HNNetworkOperation&) {}, Encoding::URL, "application/x-www-form-urlencoded; charset=utf-8",
         "a=1&b=x%20%3C%26%3E%20y"},
        {"json", [](HNNetworkOperation& op) { op.setPostDataEncoding(Encoding::JSON); }, Encoding::JSON,
         "application/json; charset=utf-8", R"({"a":"1","b":"x <&> y"})"},
        {"property list", [](HNNetworkOperation& op) { op.setPostDataEncoding(Encoding::PropertyList); },
         Encoding::PropertyList, "application/x-plist; charset=utf-8",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
         "\t<key>a</key>\n\t<string>1</string>\n\t<key>b</key>\n\t<string>x &lt;&amp;&gt; y</string>\n"
         "</dict>\n</plist>\n"},
        {"custom",
         [](HNNetworkOperation& op) {
             // The handler gets the fields as a sorted map and returns the finished body. The type
             // is given without a character set, yet the host is expected to see one appended.
             op.setCustomPostDataEncodingHandler(
                 [](const Params& f) {
                     std::string out;
                     for (const auto& [k, v] : f) out += k + ":" + v + ";";
                     return out;
                 },
                 "text/x-pairs");
         },
         Encoding::Custom, "text/x-pairs; charset=utf-8", "a:1;b:x <&> y;"},
    };
    host.route("POST", "encoded", Reply::text(200, "{}"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto op = HNNetworkOperation::initWithURLString(url("encoded"), fields, "POST");
        c.choose(*op);
        EXPECT_EQ(op->postDataEncoding(), c.encoding);
        ASSERT_EQ(runToEnd(op)->completions, 1);
        // All rows post to the same path, so the latest request is the one of this row.
        const auto received = host.requestsTo("encoded").back();
        EXPECT_EQ(received.header("Content-Type"), c.contentType);
        EXPECT_EQ(received.body, c.body);
    }
}

TEST_F(OperationTest, FieldsAddedAfterCreationTravelInTheBody) {
    host.route("POST", "form", Reply::text(200, "{}"));
    auto op = HNNetworkOperation::initWithURLString(url("form"), Params{{"b", "2"}}, "POST");
    // A name that is already there is replaced, a new one is added: b goes from 2 to 3, and a
    // comes first in the body because the fields are sorted by name.
    op->addParams({{"a", "x y"}, {"b", "3"}});
    ASSERT_EQ(runToEnd(op)->completions, 1);
    EXPECT_EQ(host.requestsTo("form").back().body, "a=x%20y&b=3");
}

TEST_F(OperationTest, FilePartsGoBeforeDataPartsUnderTheirFileNames) {
    const auto photo = foundation::Sandbox::tmp() / "proof.jpg";
    std::filesystem::create_directories(photo.parent_path());
    // The length is given because the third byte is zero and would otherwise end the text: three
    // bytes and the four letters make 7.
    std::ofstream(photo, std::ios::binary) << std::string("\xff\xd8\x00jpeg", 7);
    const auto notes = foundation::Sandbox::tmp() / "notes";
    std::ofstream(notes, std::ios::binary) << "n";
    // Larger than any stored file may be: damage, not read (and not sent).
    const auto huge = foundation::Sandbox::tmp() / "huge";
    // The file has to exist before it can be resized. Growing it this way gets past the limit
    // without writing the contents.
    std::ofstream(huge, std::ios::binary).flush();
    std::filesystem::resize_file(huge, foundation::AtomicFile::kReadLimit + 1);

    host.route("POST", "upload", Reply::text(200, "{}"));
    auto op = HNNetworkOperation::initWithURLString(url("upload"), Params{{"orderNo", "7"}}, "GET");
    // Added before the files on purpose, so that the order checked below cannot come from the
    // order of the calls.
    op->addData("raw", "memo");
    op->addFile(photo.string(), "photo", "image/jpeg");
    op->addFile(notes.string(), "notes");
    op->addFile(huge.string(), "huge");
    // Created as GET: the added parts have turned it into a post.
    EXPECT_EQ(op->HTTPMethod(), "POST");
    // The file that is too large does not stop the request. Its part is still sent, with no bytes
    // in it.
    ASSERT_EQ(runToEnd(op)->completions, 1);

    const std::string body = op->readonlyRequest().body();
    // Form fields stand before the files, and the files before the data parts.
    EXPECT_LT(body.find("name=\"orderNo\""), body.find("name=\"photo\""));
    EXPECT_LT(body.find("name=\"notes\""), body.find("name=\"memo\""));
    const auto received = host.requestsTo("upload").back();
    // A file part is named after the last piece of its path, and a data part without a name is
    // called "file". A part given no type is sent as application/octet-stream.
    struct Want {
        const char* name;
        std::string filename, contentType, bytes;
    } wants[] = {
        {"photo", "proof.jpg", "image/jpeg", std::string("\xff\xd8\x00jpeg", 7)},
        {"notes", "notes", "application/octet-stream", "n"},
        {"huge", "huge", "application/octet-stream", ""},
        {"memo", "file", "application/octet-stream", "raw"},
    };
    for (const auto& w : wants) {
        SCOPED_TRACE(w.name);
        // The pointer refers into the copied request, so that copy has to outlive the loop.
        const auto* part = received.part(w.name);
        ASSERT_TRUE(part);
        EXPECT_EQ(part->filename, w.filename);
        EXPECT_EQ(part->contentType, w.contentType);
        EXPECT_EQ(part->bytes, w.bytes);
    }
}

// Handlers can be added in two forms, and their order depends on the outcome. On success they run
// as they were added. On failure the error handler given to onCompletion runs first, although it
// was added second.
TEST_F(OperationTest, OlderFormHandlersRunFirstAndOnce) {
    struct Case {
        const char* name;
        Reply reply;
        std::vector<std::string> heard;
    } cases[] = {
        {"success", Reply::text(200, "{}"), {"completion 1", "completion 2"}},
        {"failure", Reply::status(503), {"older 503", "error 503"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.route("POST", "older", c.reply);
        // Shared with the handlers, which record themselves here in the order in which they are
        // called.
        auto heard = std::make_shared<std::vector<std::string>>();
        auto op = HNNetworkOperation::initWithURLString(url("older"), std::nullopt, "POST");
        op->addCompletionHandler([heard](const HNNetworkOperation::Ptr&) { heard->push_back("completion 1"); },
                                 [heard](const HNNetworkOperation::Ptr& failed, const net::NetError& e) {
                                     // The operation must already know its error when this handler
                                     // runs, so that the handler can ask it.
                                     EXPECT_TRUE(failed->error());
                                     heard->push_back("error " + std::to_string(e.code));
                                 });
        op->onCompletion([heard](const HNNetworkOperation::Ptr&) { heard->push_back("completion 2"); },
                         [heard](const net::NetError& e) { heard->push_back("older " + std::to_string(e.code)); });
        // The engine is a temporary and is gone after this statement, so the queued operation must
        // finish without it.
        BaseEngine().enqueueOperation(op, true);
        waitFor([&] { return heard->size() >= 2; });
        // The wait ends at two entries. Draining the loop lets a handler that runs twice add a
        // third, which the comparison below would catch.
        foundation::RunLoop::main().runUntilIdle();
        EXPECT_EQ(*heard, c.heard);
    }
}

} // namespace
