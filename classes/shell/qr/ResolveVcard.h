#pragma once
// Reads the contact card a QR code may carry into a flat record of named fields: a vCard
// (lines after "BEGIN:VCARD") or a MECARD (semicolon-separated pieces after "CARD:"). The
// reading works on prefixes and substrings of lines and keeps one value per field, the last
// one read; escapes, character sets and folded lines are not interpreted. A vCard's carriage
// return before a line feed ends the line and is not part of the value. A text without a
// readable field gives an empty card.
#include <map>
#include <string>

using ContactCard = std::map<std::string, std::string>;

class ResolveVcard {
public:
    static ContactCard mecardTurnToMutableArray(const std::string& text);
    static ContactCard vcardTurnToMutableArray(const std::string& text);
    // The text split at ";" without its empty pieces, joined again with ";".
    static std::string getRejectAdr(const std::string& text);
};
