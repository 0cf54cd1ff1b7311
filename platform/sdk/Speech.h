#pragma once
// Stand-in for the cloud speech service's client library, as far as the application delegate
// uses it: a dialog engine and a synthesis engine, each made from a configuration and
// reporting its start-up status to its delegate on a later loop turn (as the library does from
// its own thread). Synthesis records the texts spoken. Speech keeps what tests read.
#include <memory>
#include <string>
#include <vector>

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

class SpeechEngineDelegate {
public:
    virtual ~SpeechEngineDelegate() = default;
    virtual void speechEngineDidInit(SpeechEngine& /*engine*/, int /*status*/) {}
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

private:
    SpeechConfig config_;
    std::weak_ptr<SpeechEngineDelegate> delegate_;
};

class SynthesisEngine : public std::enable_shared_from_this<SynthesisEngine> {
public:
    static std::shared_ptr<SynthesisEngine> create(SpeechConfig config,
                                                   std::weak_ptr<SynthesisEngineDelegate> delegate);
    const SpeechConfig& config() const { return config_; }
    // 0 while playing.
    int playState() const { return playState_; }
    void stop();
    void synthesize(const SynthesisParams& params);

private:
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
    static void reset();
};

} // namespace sdk
