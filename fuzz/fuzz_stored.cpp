// links: lanyu_controls
// Any bytes as one of the files the client keeps on the device; the first byte picks the file,
// the rest is its content, read the way the next start reads it. A damaged file reads as empty
// or partly; a crash, a hang or an escaping exception is a finding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "classes/common/CacheUtil.h"
#include "classes/common/controls/RemoteImageView.h"
#include "fuzz/FuzzDevice.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/LocalNotification.h"

namespace {
void place(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    if (!foundation::AtomicFile::write(path, std::string(bytes))) __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    (void)fuzzdevice::folder();
    const std::string_view content(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 6) {
    case 0: { // settings (user defaults)
        place(foundation::Sandbox::preferences() / "com.lanyu.client.plist", content);
        auto& defaults = foundation::UserDefaults::standard();
        defaults.reset();
        for (const char* key : {"AppleLanguages", "moneyClassId", "isFirstStart"}) {
            (void)defaults.stringForKey(key);
            (void)defaults.integerForKey(key);
            (void)defaults.doubleForKey(key);
            (void)defaults.boolForKey(key);
            (void)defaults.arrayForKey(key);
            (void)defaults.dictionaryForKey(key);
        }
        break;
    }
    case 1: // the keychain
        place(foundation::Keychain::filePath(), content);
        (void)foundation::Keychain::queryAll(foundation::KeychainItem{});
        break;
    case 2: { // stored local notifications
        const auto list = nlohmann::json::parse(content, nullptr, false);
        if (list.is_array())
            for (const auto& item : list)
                if (auto n = ui::LocalNotification::fromJson(item))
                    if (!ui::LocalNotification::fromJson(n->toJson())) __builtin_trap();
        break;
    }
    case 3: // the cache map and a cached dictionary
        place(foundation::Sandbox::documents() / "appDataCache.properties", content);
        foundation::Sandbox::simulateRestart();
        CacheUtil::loadData();
        (void)CacheUtil::getValueByKey("userName");
        place(foundation::Sandbox::documents() / "fuzzed", content);
        for (int type : {CacheUtil::kData, CacheUtil::kText, CacheUtil::kDictionary, CacheUtil::kArray})
            (void)CacheUtil::selectData("fuzzed", type, false);
        break;
    case 4: // the picture cache's index
        place(foundation::Sandbox::caches() / RemoteImageView::kIndexFileName, content);
        (void)RemoteImageView::getSaveDictionary();
        break;
    case 5: // keyed archives (route network, calendar, saved passengers)
        (void)foundation::KeyedArchiver::unarchiveObjectWithData(content);
        break;
    }
    return 0;
}
