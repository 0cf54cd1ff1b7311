/*
 * Plays the speech service from prepared data: Speech's setters fill a shared, mutex-guarded
 * State, and the engines draw on it. A request runs from start to stop; stop fixes its outcome,
 * and the delegate hears of it later from a task on the main queue. Tasks hold engines and
 * delegates weakly, so neither is kept alive by a pending call. The mutex is not recursive, so no
 * code may call a locking method while holding it.
 */
#include "platform/sdk/Speech.h"

#include <map>
#include <optional>
#include <mutex>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Values.h"

namespace sdk {
namespace {
struct State {
    int initStatus = Speech::kSuccess;
    int speechEngines = 0;
    int synthesisEngines = 0;
    std::vector<SynthesisParams> spoken;
    std::map<std::string, std::string> replies; // as the service sends them
    std::deque<std::string> heard;
    std::vector<double> volumes;
    std::deque<int> errors;
    std::vector<DialogParams> requests;
    std::vector<std::weak_ptr<SynthesisEngine>> players;
};
std::mutex& lock() {
    static std::mutex m;
    return m;
}
State& state() {
    static State s;
    return s;
}

// The reply or the error the service gives to a finished request.
struct Outcome {
    bool error = false;
    std::string json;
};
// Decides in a fixed order: a queued error comes first and is used up, then a missing sentence
// gives kNoSpeech, then a prepared reply is looked up by the exact sentence, and last the sentence
// is echoed with the fallback answer. After failNext(7), one request ends with {"errId":7} and the
// next is answered normally. Prepared replies are not used up.
Outcome outcomeFor(const std::optional<std::string>& sentence) {
    std::lock_guard g(lock());
    auto& s = state();
    if (!s.errors.empty()) {
        const int id = s.errors.front();
        s.errors.pop_front();
        return {true, nlohmann::json{{"errId", id}}.dump()};
    }
    if (!sentence) return {true, nlohmann::json{{"errId", Speech::kNoSpeech}}.dump()};
    auto it = s.replies.find(*sentence);
    if (it != s.replies.end()) return {false, it->second};
    return {false, nlohmann::json{{"result", {{"input", *sentence}, {"output", Speech::kFallbackAnswer}}}}.dump()};
}
} // namespace

std::shared_ptr<SpeechEngine> SpeechEngine::create(SpeechConfig config, std::weak_ptr<SpeechEngineDelegate> delegate) {
    // The engine must be owned by a shared_ptr before later runs, because later relies on
    // weak_from_this.
    auto engine = std::make_shared<SpeechEngine>();
    engine->config_ = std::move(config);
    engine->delegate_ = std::move(delegate);
    {
        std::lock_guard g(lock());
        ++state().speechEngines;
    }
    // Read after the block above has released the lock, since initStatus takes it too. The status
    // is fixed now, so a later setInitStatus doesn't alter this report.
    const int status = Speech::initStatus();
    engine->later([status](SpeechEngine& e, SpeechEngineDelegate& d) { d.speechEngineDidInit(e, status); });
    return engine;
}

void SpeechEngine::later(std::function<void(SpeechEngine&, SpeechEngineDelegate&)> fn) {
    foundation::Dispatch::mainAsync([weak = weak_from_this(), fn = std::move(fn)] {
        auto e = weak.lock();
        // Checked when the task runs, so a release also silences calls that were already queued.
        if (!e || e->released_) return;
        if (auto d = e->delegate_.lock()) fn(*e, *d);
    });
}

void SpeechEngine::start(const DialogParams& params) {
    if (released_) return;
    params_ = params;
    started_ = true;
    std::vector<double> volumes;
    {
        std::lock_guard g(lock());
        state().requests.push_back(params);
        // Copied so that the lock is free again before the tasks are queued.
        volumes = state().volumes;
    }
    // Other dialog types are recorded as requests but never set recording_ and report no volumes.
    if (params.dialogType != DialogParams::kSpeech) return;
    recording_ = true;
    for (double v : volumes)
        later([v](SpeechEngine& e, SpeechEngineDelegate& d) {
            // Volumes still waiting when stop is called are dropped: start followed at once by
            // stop in the same main-queue task reports none.
            if (e.recording_) d.speechEngineVolume(e, v);
        });
}

void SpeechEngine::stop() {
    // Clearing started_ means a second stop does nothing, so one start leads to at most one
    // outcome.
    if (released_ || !started_) return;
    started_ = false;
    std::optional<std::string> sentence;
    if (params_.dialogType == DialogParams::kSpeech) {
        recording_ = false;
        // This lock ends with the branch, before outcomeFor takes the same mutex. The sentence is
        // taken from the queue even if a queued error then decides the outcome.
        std::lock_guard g(lock());
        if (!state().heard.empty()) {
            sentence = state().heard.front();
            state().heard.pop_front();
        }
    } else {
        sentence = params_.refText;
    }
    const Outcome outcome = outcomeFor(sentence);
    const bool speech = params_.dialogType == DialogParams::kSpeech;
    later([outcome, speech](SpeechEngine& e, SpeechEngineDelegate& d) {
        if (outcome.error) {
            d.speechEngineError(e, outcome.json);
            return;
        }
        // On success a spoken request reports the end of recording before its result; an error
        // skips both.
        if (speech) d.speechEngineDidFinishRecording(e);
        d.speechEngineResult(e, outcome.json);
    });
}

void SpeechEngine::release() {
    released_ = true;
    recording_ = false;
}

std::shared_ptr<SynthesisEngine> SynthesisEngine::create(SpeechConfig config,
                                                         std::weak_ptr<SynthesisEngineDelegate> delegate) {
    auto engine = std::make_shared<SynthesisEngine>();
    engine->config_ = std::move(config);
    engine->delegate_ = std::move(delegate);
    {
        std::lock_guard g(lock());
        ++state().synthesisEngines;
        // Stored as a weak pointer, so the list lets finishSpeaking reach the engine without
        // keeping it alive.
        state().players.push_back(engine);
    }
    foundation::Dispatch::mainAsync([weak = std::weak_ptr<SynthesisEngine>(engine)] {
        auto e = weak.lock();
        if (!e) return;
        // Unlike SpeechEngine, this reads the status when the task runs, so setInitStatus still
        // has an effect between creation and delivery.
        if (auto d = e->delegate_.lock()) d->synthesisEngineDidInit(*e, Speech::initStatus());
    });
    return engine;
}

void SynthesisEngine::stop() { playState_ = 1; }

void SynthesisEngine::synthesize(const SynthesisParams& params) {
    // playState_ is 0 from here until stop or finishSpeaking sets it to 1.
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
void Speech::finishSpeaking() {
    std::lock_guard g(lock());
    for (auto& weak : state().players)
        if (auto e = weak.lock()) e->playState_ = 1;
}
void Speech::setReply(const std::string& sentence, const nlohmann::json& reply) {
    // Takes no lock itself, because setReplyText does.
    setReplyText(sentence, reply.dump());
}
// The text is kept as given and not parsed, so a reply that is no valid JSON can be delivered too.
void Speech::setReplyText(const std::string& sentence, std::string reply) {
    std::lock_guard g(lock());
    state().replies[sentence] = std::move(reply);
}
void Speech::hearNext(const std::string& sentence) {
    std::lock_guard g(lock());
    state().heard.push_back(sentence);
}
void Speech::setVolumes(std::vector<double> volumes) {
    // Replaces the former list, which is reported again for each spoken request, not used up.
    std::lock_guard g(lock());
    state().volumes = std::move(volumes);
}
void Speech::failNext(int errId) {
    std::lock_guard g(lock());
    state().errors.push_back(errId);
}
std::vector<DialogParams> Speech::requests() {
    std::lock_guard g(lock());
    return state().requests;
}
bool Speech::loadDialogFile(const std::string& path) {
    const auto text = foundation::AtomicFile::read(path);
    if (!text) return false;
    // Replies of the service, two levels down, nested no deeper than one it sends.
    const auto read = foundation::values::parseBounded(*text, foundation::values::kMaxReplyDepth + 2);
    if (!read || !read->is_object()) return false;
    const nlohmann::json& file = *read;
    // Adds to what is already set: a reply for a known sentence replaces the old one, and heard
    // sentences join the end of the queue. A section that is missing or of the wrong type is
    // skipped, and the file still counts as loaded.
    auto replies = file.find("replies");
    if (replies != file.end() && replies->is_object())
        for (const auto& [sentence, reply] : replies->items()) setReply(sentence, reply);
    auto heard = file.find("heard");
    if (heard != file.end() && heard->is_array())
        for (const auto& sentence : *heard)
            if (sentence.is_string()) hearNext(sentence.get<std::string>());
    return true;
}
void Speech::reset() {
    std::lock_guard g(lock());
    // Existing engines keep their own flags, but finishSpeaking no longer reaches synthesis
    // engines made before this, as the list of players is emptied.
    state() = {};
}

} // namespace sdk
