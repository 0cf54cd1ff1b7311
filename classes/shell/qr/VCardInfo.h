#pragma once
// One row of a contact card: the value, its label in the interface language, and for
// numbers, mail and web addresses the action a tap on the value starts.
#include <string>

class VCardInfo {
public:
    static constexpr int kNoAction = 0, kTelephone = 1, kWebAddress = 2, kEmail = 3;

    // The row of a card field; a key without a label gives an empty row.
    static VCardInfo getVcardInfo(const std::string& key, const std::string& value);

    std::string content;
    std::string contentLabel;
    bool isHttpLabel = false;
    int httpClass = kNoAction;
};
