/*
 * Hands out the shared holder and derives the terminal ids from the terminals stored in it.
 */
#include "classes/services/airport/AirPortPublicData.h"

#include "classes/common/SharedInstance.h"
#include "classes/common/StringUtil.h"
#include "platform/foundation/Values.h"

namespace {
SharedInstance<AirPortPublicData> airPortPublicDataHolder;
}

std::shared_ptr<AirPortPublicData> AirPortPublicData::shareTance() { return airPortPublicDataHolder.get(); }

std::vector<std::string> AirPortPublicData::getTerIdArray() const {
    std::vector<std::string> ids;
    if (!airPortCompany_.is_array()) return ids;
    // An element without an id still takes a slot, so an index into the ids fits the terminals
    // too.
    for (const auto& terminal : airPortCompany_)
        ids.push_back(StringUtil::convertEmpty(foundation::values::field(terminal, "terId")));
    return ids;
}
