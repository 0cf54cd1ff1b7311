#pragma once
// The registration requests: by phone (the login text enciphered with the field cipher) or by
// e-mail (with the older text cipher), chosen by the arguments' isemailreg. A success gives a
// Register with the text to show; a refusal the host's errMsg; an unusable reply or a transport
// failure the network text. Exactly one handler runs, on the main thread. Registering signs
// nobody in.
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "classes/account/AccountRequest.h"
#include "classes/account/register/Register.h"
#include "classes/account/register/RegisterArguments.h"
#include "classes/common/BaseEngine.h"

using RegistSuccessHandler = std::function<void(const Register& result)>;

class RegistEngine : public BaseEngine {
public:
    static constexpr const char* kPhoneRegistPath = "tovane3g/remote/wr/regNewCustByPhone.wr?action=processRegist";
    static constexpr const char* kEmailRegistPath = "tovane3g/wl/u/register.wl";

    void regist(const RegisterArguments& arguments, RegistSuccessHandler success, AccountTextHandler error);

    // The IPv4 address of the device's main interface; the first one found is kept.
    static std::optional<std::string> ipAddress();
    // The same rule over a store of the caller's own.
    struct KeptAddress {
        std::mutex mutex;
        std::optional<std::string> address;
        std::optional<std::string> get();
    };
    // Composes address and fields and drops the result (kept for callers; it does nothing).
    static void initNewUrl(const std::string& url, const std::map<std::string, std::string>& params);

    // "reglogin|phone|password|0|name|code|device|address|language" (address "(null)" when none).
    static std::string phoneText(const RegisterArguments& a, const std::string& device,
                                 const std::optional<std::string>& address, const std::string& language);
    // "reg|e-mail-password|".
    static std::string emailText(const RegisterArguments& a);
    // "恭喜您，注册成功了！\n请直接登录.".
    static std::string successText();
    // The readings of the two replies (also used by the blocking registration).
    static Register readPhoneReply(const nlohmann::json& reply);
    static Register readEmailReply(const nlohmann::json& reply);
};
