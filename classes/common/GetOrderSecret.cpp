/*
 * Hands the fetch to GetSecretUtil, supplying only the text for an empty reply.
 */
#include "classes/common/GetOrderSecret.h"

#include "classes/common/GetSecretUtil.h"
#include "classes/common/RequestResult.h"

std::vector<std::string> GetOrderSecret::getSecretFromTovane3g() {
    return GetSecretUtil::fetch("", RequestResult::emptyReplyText());
}
