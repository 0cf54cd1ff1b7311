#pragma once
// The news screen's way to the host: one engine for the whole run.
#include <memory>

#include "classes/shell/news/LatestNewsEngine.h"

class LatestNewsDataCenter {
public:
    static std::shared_ptr<LatestNewsDataCenter> sharedInstance();
    static void getLatestNewsData_DataCenter(LatestNewsEngine::Success success, LatestNewsEngine::Error error);

    std::shared_ptr<LatestNewsEngine> currentEngine() const { return currentEngine_; }

private:
    std::shared_ptr<LatestNewsEngine> currentEngine_ = std::make_shared<LatestNewsEngine>();
};
