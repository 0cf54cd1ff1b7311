#pragma once
// The synchronous key-pair fetch with the order screens' failure text.
#include <string>
#include <vector>

class GetOrderSecret {
public:
    // As GetSecretUtil, raising a NamedException with no name and the reason
    // "网络连接失败（返回数据异常），请稍后再尝试连接！".
    static std::vector<std::string> getSecretFromTovane3g();
};
