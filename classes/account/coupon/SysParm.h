#pragma once
// A server system parameter: the query's argument (only `paraKey` is read) and, as
// SysParmRes, the answer of the latest parameter query.
#include <memory>
#include <mutex>
#include <string>

struct SysParm {
    std::string paraId;
    std::string paraKey;
    std::string paraValue;
    std::string remark;
};

class SysParmRes {
public:
    static std::shared_ptr<SysParmRes> getInstance();

    SysParm snapshot() const;
    void set(SysParm value);

private:
    mutable std::mutex mutex_;
    SysParm value_;
};
