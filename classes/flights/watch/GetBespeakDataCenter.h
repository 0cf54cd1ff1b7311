#pragma once
// The one entry through which the fare-watch screens reach the host: every call goes to the
// process's one engine and its answer comes back unchanged, on the main thread.
#include <memory>
#include <string>

#include "classes/flights/watch/GetBespeakEngine.h"

class GetBespeakDataCenter {
public:
    GetBespeakDataCenter() : currentEngine_(GetBespeakEngine::initWithDefaultSetting()) {}

    static std::shared_ptr<GetBespeakDataCenter> sharedInstance();

    void getBespeakData(const Bespeak& arg, GetBespeakEngine::ListHandler success,
                        GetBespeakEngine::ErrorHandler error);
    void addBespeakData(const Bespeak& watch, GetBespeakEngine::ReplyHandler success,
                        GetBespeakEngine::ErrorHandler error);
    void updateBespeakData(const Bespeak& watch, GetBespeakEngine::ReplyHandler success,
                           GetBespeakEngine::ErrorHandler error);
    void deleteBespeak(const std::string& bespeakId, GetBespeakEngine::ReplyHandler success,
                       GetBespeakEngine::ErrorHandler error);

    std::shared_ptr<GetBespeakEngine> currentEngine() const { return currentEngine_; }

private:
    std::shared_ptr<GetBespeakEngine> currentEngine_;
};
