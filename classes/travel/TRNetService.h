#pragma once
// Reads the travel-tip replies into tips and tip texts; every answer reaches the caller on the
// main thread. A platform failure gives the reply's description, else "数据格式有误".
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "classes/travel/TRHintArg.h"

class TRNetService {
public:
    using Failure = std::function<void(const std::string&)>;

    static void getTravelPromptList(const std::optional<std::string>& destCity,
                                    std::function<void(const std::vector<TRHintArg>&)> success, Failure errorHandler);
    // The content may be absent.
    static void getTravelPromptContent(const std::string& tipId,
                                       std::function<void(const std::optional<std::string>&)> success,
                                       Failure errorHandler);
};
