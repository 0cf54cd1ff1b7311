/*
 * Sends the change, waits for the reply and updates the shared user after a "Y" status. Other
 * outcomes leave through the catch blocks as a NamedException.
 */
#include "classes/account/info/ChangPersonInfoAccess.h"

#include <exception>

#include "classes/account/User.h"
#include "classes/common/HttpRequest.h"
#include "classes/common/NamedException.h"
#include "classes/common/ReplyExamination.h"
#include "classes/common/StringUtil.h"
#include "classes/common/Url.h"
#include "platform/foundation/Values.h"

void ChangPersonInfoAccess::changPersonInfo(const ChangInfoArguments& args) {
    constexpr const char* kName = "changInfoException";
    try {
        HttpRequest request(Url::appendToTovane3GRootUrl(ChangInfoArguments::kPath), args.fields(true));
        request.sendFieldsInBody(); // personal data, kept out of the address as the screen's request does
        const auto body = request.doRequest();
        const auto reply = body ? parseReplyBody(*body) : std::nullopt;
        // A missing or unparsable body becomes JSON null, so the status check below still has a
        // value to read.
        const nlohmann::json dict = reply ? *reply : nlohmann::json();
        if (foundation::values::stringValue(foundation::values::field(dict, "statusCode")) != "Y")
            throw NamedException(kName, foundation::values::stringValue(foundation::values::field(dict, "statusDescription")));
        args.applyTo(*User::sharedInstance());
    } catch (const NamedException& e) {
        // The refusal raised above passes unchanged. A NamedException from a deeper call keeps its
        // reason but loses its name, so a caller can tell the two apart.
        if (e.name() == kName) throw;
        throw NamedException("", e.reason());
    } catch (const std::exception& e) {
        throw NamedException("", e.what());
    }
}
