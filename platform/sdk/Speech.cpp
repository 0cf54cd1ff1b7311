#include "platform/sdk/Speech.h"

#include <mutex>

#include "platform/foundation/Dispatch.h"

namespace sdk {
namespace {
struct State {
    int initStatus = Speech::kSuccess;
    int speechEngines = 0;
    int synthesisEngines = 0;
    std::vector<SynthesisParams> spoken;
};
std::mutex& lock() {
    static std::mutex m;
    return m;
}
State& state() {
    static State s;
    return s;
}
} // namespace

std::shared_ptr<SpeechEngine> SpeechEngine::create(SpeechConfig config, std::weak_ptr<SpeechEngineDelegate> delegate) {
    auto engine = std::make_shared<SpeechEngine>();
    engine->config_ = std::move(config);
    engine->delegate_ = std::move(delegate);
    {
        std::lock_guard g(lock());
        ++state().speechEngines;
    }
    foundation::Dispatch::mainAsync([weak = std::weak_ptr<SpeechEngine>(engine)] {
        auto e = weak.lock();
        if (!e) return;
        if (auto d = e->delegate_.lock()) d->speechEngineDidInit(*e, Speech::initStatus());
    });
    return engine;
}

std::shared_ptr<SynthesisEngine> SynthesisEngine::create(SpeechConfig config,
                                                         std::weak_ptr<SynthesisEngineDelegate> delegate) {
    auto engine = std::make_shared<SynthesisEngine>();
    engine->config_ = std::move(config);
    engine->delegate_ = std::move(delegate);
    {
        std::lock_guard g(lock());
        ++state().synthesisEngines;
    }
    foundation::Dispatch::mainAsync([weak = std::weak_ptr<SynthesisEngine>(engine)] {
        auto e = weak.lock();
        if (!e) return;
        if (auto d = e->delegate_.lock()) d->synthesisEngineDidInit(*e, Speech::initStatus());
    });
    return engine;
}

void SynthesisEngine::stop() { playState_ = 1; }

void SynthesisEngine::synthesize(const SynthesisParams& params) {
    playState_ = 0;
    std::lock_guard g(lock());
    state().spoken.push_back(params);
}

void Speech::setInitStatus(int status) {
    std::lock_guard g(lock());
    state().initStatus = status;
}
int Speech::initStatus() {
    std::lock_guard g(lock());
    return state().initStatus;
}
int Speech::speechEnginesCreated() {
    std::lock_guard g(lock());
    return state().speechEngines;
}
int Speech::synthesisEnginesCreated() {
    std::lock_guard g(lock());
    return state().synthesisEngines;
}
std::vector<SynthesisParams> Speech::spoken() {
    std::lock_guard g(lock());
    return state().spoken;
}
void Speech::reset() {
    std::lock_guard g(lock());
    state() = {};
}

} // namespace sdk
