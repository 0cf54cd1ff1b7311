#pragma once
// The contact card's one request: a picture from an absolute address (a card's photo link),
// handed back as an image on the main thread, or the failure text.
#include <functional>
#include <memory>
#include <string>

#include "classes/common/BaseEngine.h"
#include "platform/foundation/Image.h"

class AddContactPersonEngine : public BaseEngine {
public:
    using ImageHandler = std::function<void(const foundation::Image&)>;
    using ErrorHandler = std::function<void(const std::string&)>;
    void getImageWithURL(const std::string& url, ImageHandler success, ErrorHandler error);
};

// The process-wide holder of the card's engine.
class AddContactPersonDataCenter {
public:
    static AddContactPersonDataCenter& sharedInstance();
    static void getImageWithURL_DataCenter(const std::string& url, AddContactPersonEngine::ImageHandler success,
                                           AddContactPersonEngine::ErrorHandler error);
    const std::shared_ptr<AddContactPersonEngine>& currentEngine() const { return currentEngine_; }

private:
    AddContactPersonDataCenter() : currentEngine_(std::make_shared<AddContactPersonEngine>()) {}
    std::shared_ptr<AddContactPersonEngine> currentEngine_;
};
