/*
 * Builds the record key and passes single fields through the field cipher with it, wrapping the
 * cipher's handling of absent texts.
 */
#include "classes/travel/TRTravelKey.h"

#include "classes/common/DESEncrytion.h"
#include "classes/common/DeploymentConfig.h"
#include "classes/common/DeviceInfo.h"

namespace travelkey {

std::string travelKey() { return DeploymentConfig::text("travelKeyPrefix") + DeviceInfo::getCurrentDeviceUUID(); }

std::optional<std::string> encipher(const std::optional<std::string>& text) {
    return DESEncrytion::encryptWithText(text.value_or(""), travelKey());
}

std::optional<std::string> decipher(const std::optional<std::string>& text) {
    // Absent stays absent here and never reaches the cipher, unlike in encipher.
    if (!text) return std::nullopt;
    return DESEncrytion::decryptWithText(*text, travelKey());
}

} // namespace travelkey
