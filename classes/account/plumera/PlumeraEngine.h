#pragma once
// The loyalty-membership requests: the SMS code for an application, and the application itself,
// from the application form or from the phone registration form. An application fetches the
// request key pair first; its five personal fields are then enciphered one by one under the
// first key text with its characters at positions 3 and 6 dropped (a key made for this one
// application and kept no longer). Every finish handler gets exactly one result dictionary:
// "RequestResultStatus" "1" with the parsed reply, or "0" with the text to show; a reply that
// is empty or no JSON is a "0" too, so no caller is left waiting.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/account/plumera/PlumeraAskFor.h"
#include "classes/account/register/RegisterArguments.h"
#include "classes/common/BaseEngine.h"

class PlumeraEngine : public BaseEngine, public std::enable_shared_from_this<PlumeraEngine> {
public:
    using FinishBlock = std::function<void(const nlohmann::json&)>;

    static constexpr const char* kSmsCodePath = "tovane3g/remote/wr/custManage.wr?action=getValidateCode";
    static constexpr const char* kApplyPath = "ZOzedevidIruvurir/m/applyPumhRemote/applyPumh";

    // The fields of one application before enciphering, whichever form they came from.
    struct Application {
        std::string phoneNo;
        std::string validateCode;
        std::string cardType;
        std::string cardNo;
        std::string email;
        std::string familyName;
        std::string personalName;
    };

    void getSmsCodeForPlumera(const std::string& phoneNo, FinishBlock finish);
    void sendPlumeraRequest(const PlumeraAskFor& ask, FinishBlock finish);
    void startSendPlumeraRequest(const PlumeraAskFor& ask, const std::vector<std::string>& secret,
                                 FinishBlock finish);
    // A registration that applies too: no e-mail and no given name are sent, the whole name goes
    // as the family name.
    void sendPlumeraRegisterRequest(const RegisterArguments& form, FinishBlock finish);
    void startSendPlumeraRegisterRequest(const RegisterArguments& form, const std::vector<std::string>& secret,
                                         FinishBlock finish);

    // The application of the form: the signed-in traveller's e-mail is added.
    static Application fromAskFor(const PlumeraAskFor& ask);
    static Application fromRegisterForm(const RegisterArguments& form);
    // The field key of a first key text; nothing when the text is too short to cut.
    static std::optional<std::string> fieldKey(const std::string& firstKeyText);
    // The request's fields, the personal ones enciphered under `key`.
    static Params applicationFields(const Application& a, const std::string& key);

private:
    void sendApplication(const Application& a, FinishBlock finish);
    void startSendApplication(const Application& a, const std::vector<std::string>& secret, FinishBlock finish);
    void post(const OperationPtr& op, FinishBlock finish);
};
