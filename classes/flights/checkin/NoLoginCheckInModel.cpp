/*
 * Turns the four form inputs into request fields, enciphering each on its own under the given key;
 * the inputs are taken as they stand, with no check for blanks.
 */
#include "classes/flights/checkin/NoLoginCheckInModel.h"

#include "classes/common/DES3Util.h"

std::map<std::string, std::string> NoLoginCheckInModel::noLoginCheckInWithDic(const CheckPersonData& data,
                                                                             const std::string& key) {
    return {{"flightNo", DES3Util::encrypt(data.airPortNumber, key)},
            {"flightDate", DES3Util::encrypt(data.startTime, key)},
            {"familyName", DES3Util::encrypt(data.passenger, key)},
            {"cardNo", DES3Util::encrypt(data.certificateNO, key)}};
}
