// The online fill of a cache file, apart from the rest of CacheUtil because it needs the
// synchronous request path.
#include "classes/common/CacheUtil.h"

#include "classes/common/HttpRequest.h"

std::optional<std::string> CacheUtil::queryDataOnline(const std::string& url,
                                                      const std::string& name,
                                                      bool ifSupportInternation,
                                                      const std::string& folderName) {
    try {
        HttpRequest request(url);
        auto body = request.doRequest();
        if (body && !body->empty())
            saveData(CacheObject(foundation::Value(foundation::Value::Bytes(body->begin(), body->end()))),
                     name, kDictionary, ifSupportInternation, folderName, false);
        return body;
    } catch (...) {
        return std::nullopt;
    }
}
