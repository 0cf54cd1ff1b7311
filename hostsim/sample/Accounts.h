#pragma once
// The airline's customer accounts as the demo host serves them: the password login (its
// enciphered login text deciphered under the deployment's field key), the customer-information
// step, the shared-customer logins of outside accounts and of Alipay, and refusals with the
// host's message texts.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "hostsim/protocol/HostCipher.h"

namespace hostsim {
class FakeHost;
struct Request;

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

// The host's customers as they stand: the sample accounts, those registered since, and the
// passwords set by a reset (kept only as its digest) or a change. Safe from the server's threads.
class AccountBook {
public:
    AccountBook();
    std::optional<SampleAccount> byLoginId(const std::string& loginId) const;
    std::optional<SampleAccount> byCustId(const std::string& custId) const;
    // The typed password against the account's (or the digest a reset left).
    bool passwordMatches(const std::string& loginId, const std::string& typed) const;
    // A new customer (nothing when the login name is taken).
    std::optional<SampleAccount> add(const std::string& loginId, const std::string& password,
                                     const std::string& realName);
    bool setPassword(const std::string& loginId, const std::string& password);
    // 32 upper-case hexadecimal digits of the MD5 of the password.
    bool setPasswordDigest(const std::string& loginId, const std::string& digest);
    static std::string md5Upper(const std::string& text);

private:
    mutable std::mutex mutex_;
    std::vector<SampleAccount> accounts_;
    std::map<std::string, std::string> digests_; // loginId -> digest, after a reset
    int next_ = 1;
};

// A form field, or for a request that sends its fields in the address (the blocking services)
// the query's.
std::string requestField(const Request& r, const std::string& name);

// The deployment values of the bundle ("config/deployment.json"); empty without a bundle.
CipherKeys bundleCipherKeys();
// Under the deployment values of the bundle.
// The book the routes read, for the registration and password routes to share.
std::shared_ptr<AccountBook> installAccounts(FakeHost& host);
std::shared_ptr<AccountBook> installAccounts(FakeHost& host, CipherKeys keys);

// The host's refusal texts.
inline constexpr const char* kWrongPasswordText = "用户名或密码错误";
inline constexpr const char* kUnreadableLoginText = "登录信息无法识别";
inline constexpr const char* kUnknownCustomerText = "客户信息不存在";
inline constexpr const char* kShareLoginRefusedText = "共享会员登录失败";
} // namespace hostsim
