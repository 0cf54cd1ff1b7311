#pragma once
// The health tips' way to the host: one engine for the whole run. Handlers are the engine's,
// called on the main thread.
#include <memory>
#include <string>

#include "classes/health/HealthyGardenEngine.h"

class HealthyGardenDataCenter {
public:
    static std::shared_ptr<HealthyGardenDataCenter> sharedInstance();

    static void getHealthyMessage_DataCenter(HealthyGardenEngine::ListSuccess success, HealthyGardenEngine::Error error);
    static void getHealthyMessageDetail(const std::string& tipId, HealthyGardenEngine::DetailSuccess success,
                                        HealthyGardenEngine::Error error);
    static void getImageWithURL_DataCenter(const std::string& url, HealthyGardenEngine::ImageSuccess success,
                                           HealthyGardenEngine::Error error);

    std::shared_ptr<HealthyGardenEngine> currentEngine() const { return currentEngine_; }

private:
    std::shared_ptr<HealthyGardenEngine> currentEngine_ = std::make_shared<HealthyGardenEngine>();
};
