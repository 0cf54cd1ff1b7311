#pragma once
// Stand-in for the cloud speech service's client library: a dialog engine (recognition plus a
// semantic answer) and a synthesis engine, each made from a configuration and reporting to its
// delegate on later loop turns (as the library does from its own thread, handed to the main
// one). Tests and the program script the service through Speech: the reply to each sentence,
// what the next recordings hear, the volumes a recording reports, an init failure and error
// numbers. A typed request (type 3) is answered after stop, as the service does; a recording
// (type 1) reports its volumes while it runs and, on stop, "recording finished" and then the
// reply to what it heard. Synthesis records the texts spoken.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sdk {

class SpeechEngine;
class SynthesisEngine;

struct SpeechConfig {
    std::string appKey;
    std::string secretKey;
    std::string server; // empty for synthesis
};

struct SynthesisParams {
    std::string voiceResource;
    std::string refText;
};

struct DialogParams {
    static constexpr int kSpeech = 1;
    static constexpr int kText = 3;
    std::string resource;
    int dialogType = kSpeech;
    std::string refText;
};

class SpeechEngineDelegate {
public:
    virtual ~SpeechEngineDelegate() = default;
    virtual void speechEngineDidInit(SpeechEngine& /*engine*/, int /*status*/) {}
    virtual void speechEngineDidFinishRecording(SpeechEngine& /*engine*/) {}
    virtual void speechEngineVolume(SpeechEngine& /*engine*/, double /*volume*/) {}
    virtual void speechEngineResult(SpeechEngine& /*engine*/, const std::string& /*json*/) {}
    virtual void speechEngineError(SpeechEngine& /*engine*/, const std::string& /*json*/) {}
};

class SynthesisEngineDelegate {
public:
    virtual ~SynthesisEngineDelegate() = default;
    virtual void synthesisEngineDidInit(SynthesisEngine& /*engine*/, int /*status*/) {}
};

class SpeechEngine : public std::enable_shared_from_this<SpeechEngine> {
public:
    static std::shared_ptr<SpeechEngine> create(SpeechConfig config, std::weak_ptr<SpeechEngineDelegate> delegate);
    const SpeechConfig& config() const { return config_; }

    void start(const DialogParams& params);
    // Ends the current input: ends a recording, or completes a typed request.
    void stop();
    // No callback arrives after this.
    void release();
    bool isRecording() const { return recording_; }

private:
    void later(std::function<void(SpeechEngine&, SpeechEngineDelegate&)> fn);
    SpeechConfig config_;
    std::weak_ptr<SpeechEngineDelegate> delegate_;
    bool released_ = false;
    bool recording_ = false;
    bool started_ = false;
    DialogParams params_;
};

class SynthesisEngine : public std::enable_shared_from_this<SynthesisEngine> {
public:
    static std::shared_ptr<SynthesisEngine> create(SpeechConfig config,
                                                   std::weak_ptr<SynthesisEngineDelegate> delegate);
    const SpeechConfig& config() const { return config_; }
    // 0 while playing.
    int playState() const { return playState_; }
    void stop();
    // Speaks the text; it plays until stopped or until Speech::finishSpeaking.
    void synthesize(const SynthesisParams& params);
    void release() { stop(); }

private:
    friend class Speech;
    SpeechConfig config_;
    std::weak_ptr<SynthesisEngineDelegate> delegate_;
    int playState_ = 1;
};

class Speech {
public:
    static constexpr int kSuccess = 0;
    // The status engines report after creation (kSuccess unless a test says otherwise).
    static void setInitStatus(int status);
    static int initStatus();
    static int speechEnginesCreated();
    static int synthesisEnginesCreated();
    static std::vector<SynthesisParams> spoken();
    // Every synthesis engine stops playing, as at the end of its text.
    static void finishSpeaking();

    // The service's reply to a sentence (typed, or heard by a recording). A sentence without
    // one gets what the service says to a sentence it cannot act on: the sentence as "input"
    // and its chat answer kFallbackAnswer as "output", with no semantic request.
    static void setReply(const std::string& sentence, const nlohmann::json& reply);
    // The same with the reply's text as the service sends it, readable or not.
    static void setReplyText(const std::string& sentence, std::string reply);
    static constexpr const char* kFallbackAnswer = "这个问题我还不会回答，您可以换个说法试试";
    // What the next recordings hear, one each, in order (a recording that hears nothing gets
    // the error "no speech", 70904).
    static void hearNext(const std::string& sentence);
    // The volumes each recording reports as it starts.
    static void setVolumes(std::vector<double> volumes);
    // The next request ends in the error callback with {"errId": id} and no reply.
    static void failNext(int errId);
    // The requests started so far (type and text), oldest first.
    static std::vector<DialogParams> requests();
    // Loads {"replies": {sentence: reply}, "heard": [sentence, ...]} (a sample dialog file);
    // false when the file cannot be read as that.
    static bool loadDialogFile(const std::string& path);
    static void reset();

    static constexpr int kNoSpeech = 70904;
};

} // namespace sdk
