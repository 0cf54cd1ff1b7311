#pragma once
// One entry of the travel tips list: the tip's identifier on the platform and its title.
#include <string>

class TRHintArg {
public:
    TRHintArg(std::string tipId, std::string tipName) : tipId_(std::move(tipId)), tipName_(std::move(tipName)) {}
    const std::string& tipId() const { return tipId_; }
    const std::string& tipName() const { return tipName_; }

private:
    std::string tipId_;
    std::string tipName_;
};
