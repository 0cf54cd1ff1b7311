#pragma once
// The synchronous key-pair fetch of the older features (background threads only).
#include <string>
#include <vector>

class GetSecretUtil {
public:
    // The two fetched texts. Raises the synchronous request's exceptions, and the NamedException
    // "GetSecretUtil|querySecret:" ("网络连接失败，请重新尝试连接！") for no body or a reply
    // that is not two texts of 7 characters or more.
    static std::vector<std::string> getSecretFromTovane3g();

    // The steps shared with GetOrderSecret, under a given exception name and reason.
    static std::vector<std::string> fetch(const std::string& exceptionName,
                                          const std::string& reason);
};
