/*
 * Downloads a picture and decodes it for the contact card. The data centre's static call reaches
 * its single engine, whose completion handler reports the decoded image or a localised text; a
 * transport failure passes on the error's own text. Either handler may be empty.
 */
#include "classes/shell/qr/AddContactPersonEngine.h"

#include "classes/common/InternationalUtil.h"

void AddContactPersonEngine::getImageWithURL(const std::string& url, ImageHandler success, ErrorHandler error) {
    auto op = operationWithImageURLString(url);
    op->addCompletionHandler(
        [success, error](const OperationPtr& done) {
            const std::string* body = done->responseBody();
            // A missing or empty body counts as a network failure, a body that does not decode as
            // a format error.
            if (!body || body->empty()) {
                if (error) error(localized("vcard_info_01026", "网络连接异常,请稍后再试!"));
                return;
            }
            auto image = foundation::Image::decode(*body);
            if (!image) {
                if (error) error(localized("vcard_info_01027", "返回数据格式错误"));
                return;
            }
            if (success) success(*image);
        },
        [error](const OperationPtr&, const net::NetError& e) {
            if (error) error(e.domain);
        });
    enqueueOperation(op, true);
}

AddContactPersonDataCenter& AddContactPersonDataCenter::sharedInstance() {
    // Made on the first call; C++ initialises a local static once, even with concurrent callers.
    static AddContactPersonDataCenter centre;
    return centre;
}

void AddContactPersonDataCenter::getImageWithURL_DataCenter(const std::string& url,
                                                            AddContactPersonEngine::ImageHandler success,
                                                            AddContactPersonEngine::ErrorHandler error) {
    sharedInstance().currentEngine()->getImageWithURL(url, std::move(success), std::move(error));
}
