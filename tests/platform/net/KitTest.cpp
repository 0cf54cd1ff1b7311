#include <gtest/gtest.h>

#include "hostsim/FakeHost.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/kit/Engine.h"
#include "platform/net/kit/OperationQueue.h"
#include "tests/platform/net/FormPostOperation.h"
#include "tests/platform/net/NetTestSupport.h"
#include "tests/support/Growth.h"

using namespace net;
using net::kit::Operation;
using net::kit::OperationQueue;
using nettest::FormPostOperation;
using lanyu::testing::Gate;

namespace {

class KitTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.start();
        host.route("/held", [this](const hostsim::Request& r) {
            gate.pass();
            return hostsim::Reply::text(200, "reply " + r.field("n"));
        });
    }
    std::shared_ptr<FormPostOperation> makeOp(const std::string& path, int n) {
        auto op = std::make_shared<FormPostOperation>(host.baseUrl() + path, "n=" + std::to_string(n));
        engine.prepareHeaders(*op);
        return op;
    }
    bool run(const std::function<bool()>& pred) { return foundation::RunLoop::main().runUntil(pred); }

    void TearDown() override { gate.openAll(); } // held handlers answer before the host stops

    Gate gate; // outlives the host, whose handlers may still be leaving it
    hostsim::FakeHost host;
    kit::Engine engine{"127.0.0.1", HeaderMap{{"User-Agent", "Lanyu/1.0"}}};
};

TEST_F(KitTest, EngineEnqueuesThroughTheSharedQueueAndHandlersRunOnMain) {
    host.route("POST", "/ok", hostsim::Reply::text(200, "fine"));
    std::vector<bool> activity;
    foundation::NotificationCenter::defaultCenter().addObserver(
        &activity, kit::kNetworkActivityChangedNotification,
        [&](const foundation::Notification& n) { activity.push_back(n.userInfo["visible"].get<bool>()); });

    auto op = makeOp("ok", 1);
    EXPECT_TRUE(op->shouldSendAcceptLanguageHeader());
    EXPECT_EQ(op->state(), Operation::State::Ready);
    bool onMain = false;
    std::string body;
    op->onCompletion = [&](FormPostOperation& o) {
        onMain = foundation::RunLoop::isMainThread();
        body = o.body();
    };
    engine.enqueueOperation(op, true);
    // The queue takes it on a later turn of the main loop and starts it right there.
    EXPECT_EQ(OperationQueue::shared()->operationCount(), 0u);
    foundation::RunLoop::main().runOnce();
    EXPECT_EQ(OperationQueue::shared()->operationCount(), 1u);
    EXPECT_TRUE(op->startedOnMain());
    EXPECT_EQ(foundation::Dispatch::globalPending(), 0);
    ASSERT_TRUE(run([&] { return !body.empty(); }));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(body, "fine");
    EXPECT_TRUE(op->isFinished());
    EXPECT_EQ(host.requests().at(0).header("User-Agent"), "Lanyu/1.0");
    ASSERT_TRUE(run([&] { return OperationQueue::shared()->operationCount() == 0 && activity.size() == 2; }));
    EXPECT_EQ(activity, (std::vector<bool>{true, false}));
    EXPECT_FALSE(OperationQueue::isNetworkActivityVisible());
}

TEST_F(KitTest, AtMostSixRunAtOnceAndTheSeventhStartsWhenOneFinishes) {
    auto queue = OperationQueue::shared();
    std::vector<std::shared_ptr<FormPostOperation>> ops;
    int completed = 0;
    for (int i = 0; i < 7; ++i) {
        ops.push_back(makeOp("held", i));
        ops.back()->onCompletion = [&](FormPostOperation&) { ++completed; };
        queue->addOperation(ops.back());
    }
    EXPECT_TRUE(OperationQueue::isNetworkActivityVisible());
    ASSERT_TRUE(run([&] { return gate.arrived() == 6; }));
    EXPECT_EQ(queue->executingCount(), 6u);
    EXPECT_EQ(queue->operationCount(), 7u);
    EXPECT_EQ(ops[6]->state(), Operation::State::Ready);

    gate.release(1);
    ASSERT_TRUE(run([&] { return completed == 1 && gate.arrived() == 7; }));
    EXPECT_TRUE(ops[6]->isExecuting());
    EXPECT_EQ(queue->executingCount(), 6u);

    gate.openAll();
    ASSERT_TRUE(run([&] { return completed == 7 && queue->operationCount() == 0; }));
    EXPECT_EQ(queue->executingCount(), 0u);
    EXPECT_FALSE(OperationQueue::isNetworkActivityVisible());
}

TEST_F(KitTest, CancelledOperationsNeverCallAHandlerEvenWhenTheReplyArrives) {
    auto queue = OperationQueue::shared();
    std::vector<std::shared_ptr<FormPostOperation>> ops;
    int handlerCalls = 0;
    for (int i = 0; i < 8; ++i) { // six run, two wait
        ops.push_back(makeOp("held", i));
        ops.back()->onCompletion = [&](FormPostOperation&) { ++handlerCalls; };
        ops.back()->onError = [&](const NetError&) { ++handlerCalls; };
        queue->addOperation(ops.back());
    }
    ASSERT_TRUE(run([&] { return gate.arrived() == 6; }));

    // A running one and a waiting one, picked out as the system picks: by what they carry.
    std::size_t n = queue->cancelOperationsMatching([](Operation& o) {
        auto& f = static_cast<FormPostOperation&>(o);
        return f.request().body() == "n=0" || f.request().body() == "n=7";
    });
    EXPECT_EQ(n, 2u);
    EXPECT_TRUE(ops[0]->isCancelled());
    EXPECT_TRUE(ops[0]->isFinished());
    // The waiting one is started at once, outside the limit, and finishes without sending.
    ASSERT_TRUE(run([&] { return ops[7]->isFinished(); }));
    ASSERT_TRUE(run([&] { return gate.arrived() == 7; })); // op 6 took the freed place

    gate.openAll();
    ASSERT_TRUE(run([&] { return queue->operationCount() == 0; }));
    ASSERT_TRUE(run([&] { return gate.passed() == 7; }));
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(handlerCalls, 6);
    EXPECT_TRUE(host.requestsTo("held").size() == 7u);
    for (const auto& r : host.requests()) EXPECT_NE(r.field("n"), "7");
}

TEST_F(KitTest, ResetSharedDropsWhatTheQueueHeld) {
    auto op = makeOp("held", 1);
    bool called = false;
    op->onCompletion = [&](FormPostOperation&) { called = true; };
    OperationQueue::shared()->addOperation(op);
    ASSERT_TRUE(run([&] { return gate.arrived() == 1; }));
    OperationQueue::resetShared();
    EXPECT_TRUE(op->isCancelled());
    EXPECT_EQ(OperationQueue::shared()->operationCount(), 0u);
    EXPECT_FALSE(OperationQueue::isNetworkActivityVisible());
    gate.openAll();
    ASSERT_TRUE(run([&] { return gate.passed() == 1; }));
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(called);
}

// An operation that runs until the test finishes it.
class HeldOperation : public Operation {
public:
    void start() override {
        if (!isFinished()) setState(State::Executing);
    }
};

// A cancelled operation starts at once, outside the six places, so that it can finish: one
// cancelled before it is added as well as one cancelled while it waits.
TEST(OperationQueueCancel, ACancelledOperationStartsWhenEveryPlaceIsTaken) {
    auto queue = std::make_shared<OperationQueue>();
    std::vector<std::shared_ptr<HeldOperation>> ops;
    for (int i = 0; i < OperationQueue::kMaxConcurrentOperations + 1; ++i) {
        ops.push_back(std::make_shared<HeldOperation>());
        queue->addOperation(ops.back());
    }
    auto early = std::make_shared<HeldOperation>();
    early->cancel();
    queue->addOperation(early);
    EXPECT_TRUE(early->isExecuting());
    EXPECT_FALSE(ops.back()->isExecuting());
    ops.back()->cancel();
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(ops.back()->isExecuting());
    EXPECT_EQ(queue->executingCount(), std::size_t{OperationQueue::kMaxConcurrentOperations});
    for (const auto& op : ops) op->setState(Operation::State::Finished);
    early->setState(Operation::State::Finished);
    EXPECT_EQ(queue->operationCount(), 0u);
    foundation::RunLoop::main().runUntilIdle();
}

// A queue holding many operations (a list that asks for a picture per row) costs each one what
// adding, starting and finishing it touches, not a walk over every operation it holds: from n
// operations to 4n, the work grows about 4 times, not 16.
TEST(OperationQueueCost, ManyWaitingOperationsCostEachWhatItTouches) {
    auto prepare = [](std::size_t n) {
        return std::function<void()>([n] {
            std::vector<std::shared_ptr<HeldOperation>> ops;
            for (std::size_t i = 0; i < n; ++i) ops.push_back(std::make_shared<HeldOperation>());
            auto queue = std::make_shared<OperationQueue>();
            for (const auto& op : ops) queue->addOperation(op);
            EXPECT_EQ(queue->executingCount(), std::size_t{OperationQueue::kMaxConcurrentOperations});
            // Half cancelled while they wait, the rest finished in turn.
            for (std::size_t i = ops.size() / 2; i < ops.size(); ++i) ops[i]->cancel();
            for (const auto& op : ops) op->setState(Operation::State::Finished);
            EXPECT_EQ(queue->operationCount(), 0u);
            foundation::RunLoop::main().runUntilIdle();
        });
    };
    EXPECT_LT(lanyu::testing::growthFromNTo4N(4000, prepare), lanyu::testing::kLinearGrowth);
}

} // namespace
