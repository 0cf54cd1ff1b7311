#pragma once
// The airline's customer accounts as the demo host serves them: the password login (its
// enciphered login text deciphered under the deployment's field key), the customer-information
// step, the shared-customer logins of outside accounts and of Alipay, and refusals with the
// host's message texts.
#include <string>
#include <vector>

#include "hostsim/protocol/HostCipher.h"

namespace hostsim {
class FakeHost;

struct SampleAccount {
    std::string loginId;
    std::string password;
    std::string userId;
    std::string custId;
    std::string realName;
    std::string sex;
    std::string birthday;
};

// The demo's customers (name and password to sign in with).
const std::vector<SampleAccount>& sampleAccounts();

// The deployment values of the bundle ("config/deployment.json"); empty without a bundle.
CipherKeys bundleCipherKeys();
// Under the deployment values of the bundle.
void installAccounts(FakeHost& host);
void installAccounts(FakeHost& host, CipherKeys keys);

// The host's refusal texts.
inline constexpr const char* kWrongPasswordText = "用户名或密码错误";
inline constexpr const char* kUnreadableLoginText = "登录信息无法识别";
inline constexpr const char* kUnknownCustomerText = "客户信息不存在";
inline constexpr const char* kShareLoginRefusedText = "共享会员登录失败";
} // namespace hostsim
