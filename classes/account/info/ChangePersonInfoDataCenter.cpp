/*
 * Gives callers one static entry for changing the traveller's personal information and forwards it
 * to the engine of the shared instance. The reply and any failure come back through the caller's
 * two handlers, either of which may be left empty.
 */
#include "classes/account/info/ChangePersonInfoDataCenter.h"

#include "classes/common/SharedInstance.h"

namespace {
SharedInstance<ChangePersonInfoDataCenter> changePersonInfoHolder;
}

ChangePersonInfoDataCenter::ChangePersonInfoDataCenter() : currentEngine_(std::make_shared<ChangePersonInfoEngine>()) {}

std::shared_ptr<ChangePersonInfoDataCenter> ChangePersonInfoDataCenter::sharedInstance() {
    return changePersonInfoHolder.get();
}

void ChangePersonInfoDataCenter::changPersonInfo(const ChangInfoArguments& args,
                                                 std::function<void(const nlohmann::json&)> success,
                                                 std::function<void(const std::string&)> error) {
    sharedInstance()->currentEngine()->changPersonInfo(
        args,
        [success](const nlohmann::json& reply) {
            if (success) success(reply);
        },
        [error](const std::string& text) {
            if (error) error(text);
        });
}
