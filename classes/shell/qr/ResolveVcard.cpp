/*
 * Turns the text of a code into named fields by splitting it and comparing prefixes, with no state
 * kept between calls. Both readers walk a table of prefixes and stop at the first match. The vCard
 * reader also handles lines with type parameters, such as "TEL;", by asking a helper for the
 * field's key; a null key drops the line. The keys written here are the ones
 * VCardInfo::getVcardInfo looks up, so a renamed key must change in both places.
 */
#include "classes/shell/qr/ResolveVcard.h"

#include <vector>

namespace {
// Empty pieces are kept: "a;;b" gives "a", "" and "b", and an empty text gives one empty piece.
// The result therefore has at least one element.
std::vector<std::string> vcardSplit(const std::string& text, char sep) {
    std::vector<std::string> out;
    std::string piece;
    for (char c : text) {
        if (c == sep) {
            out.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    out.push_back(piece);
    return out;
}

bool vcardStarts(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
bool vcardHas(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// The order of the tests decides the key. The bare "FAX:" test is a fallback to WORKFAX and must
// stay after the HOME fax test, or "TEL;HOME;FAX:" would be filed as a work fax.
// "TEL;CELL;VOICE:555" fails both WORK tests and "CELL:", then gives CELLVOICE.
const char* typedTelephoneKey(const std::string& line) {
    if (vcardHas(line, "WORK:")) return "WORKVOICE";
    if (vcardHas(line, "WORK;") && vcardHas(line, "VOICE:")) return "WORKVOICE";
    if (vcardHas(line, "CELL:")) return "CELLVOICE";
    if (vcardHas(line, "CELL;") && vcardHas(line, "VOICE:")) return "CELLVOICE";
    if (vcardHas(line, "WORK;") && vcardHas(line, "FAX:")) return "WORKFAX";
    if (vcardHas(line, "HOME;") && vcardHas(line, "FAX:")) return "HOMEFAX";
    if (vcardHas(line, "FAX:")) return "WORKFAX";
    if (vcardHas(line, "HOME:")) return "HOMEVOICE";
    if (vcardHas(line, "HOME;") && vcardHas(line, "VOICE:")) return "HOMEVOICE";
    if (vcardHas(line, "PREF:")) return "PREFVOICE";
    if (vcardHas(line, "PREF;") && vcardHas(line, "VOICE:")) return "PREFVOICE";
    return nullptr;
}

const char* typedEmailKey(const std::string& line) {
    if (vcardHas(line, "WORK")) return "WORKEMAIL";
    if (vcardHas(line, "HOME")) return "HOMEEMAIL";
    return nullptr;
}

// With several types on one line the earlier test wins: "ADR;DOM;HOME:" gives DOMADR and
// "ADR;HOME;PREF:" gives HOMEADR.
const char* typedAddressKey(const std::string& line) {
    if (vcardHas(line, "DOM")) return "DOMADR";
    if (vcardHas(line, "INTL")) return "INTLADR";
    if (vcardHas(line, "PARCEL")) return "PARCELADR";
    if (vcardHas(line, "HOME")) return "HOMEADR";
    if (vcardHas(line, "WORK")) return "WORKADR";
    if (vcardHas(line, "PREF")) return "PREFADR";
    return nullptr;
}
} // namespace

ContactCard ResolveVcard::mecardTurnToMutableArray(const std::string& text) {
    static const std::pair<const char*, const char*> kPrefixes[] = {
        {"N:", "NAME"},   {"TEL:", "TEL"}, {"EMAIL:", "EMAIL"}, {"EM:", "EMAIL"},
        {"ADR:", "ADR"},  {"ORG:", "ORG"}, {"COR:", "ORG"},     {"URL:", "URL"},
    };
    ContactCard card;
    const auto at = text.find("CARD:");
    if (at == std::string::npos) return card;
    // The 5 skips "CARD:" itself. "MECARD:N:Li;TEL:123;;" is found at 2, so the split starts at 7
    // and yields "N:Li", "TEL:123" and two empty pieces, which match no prefix.
    for (const auto& piece : vcardSplit(text.substr(at + 5), ';')) {
        for (const auto& [prefix, key] : kPrefixes) {
            if (!vcardStarts(piece, prefix)) continue;
            card[key] = piece.substr(std::string(prefix).size());
            break;
        }
    }
    return card;
}

ContactCard ResolveVcard::vcardTurnToMutableArray(const std::string& text) {
    static const std::pair<const char*, const char*> kPlain[] = {
        {"FN:", "FNAME"}, {"N:", "NAME"},     {"NICKNAME:", "NICKNAME"}, {"BDAY:", "BDAY"},
        {"TEL:", "TEL"},  {"EMAIL:", "EMAIL"}, {"ORG:", "ORG"},          {"URL:", "URL"},
        {"TITLE:", "TITLE"}, {"ROLE:", "ROLE"}, {"NOTE:", "NOTE"},
    };
    ContactCard card;
    if (!vcardStarts(text, "BEGIN:VCARD")) return card;
    // "BEGIN:VCARD" has 11 characters and the twelfth is the line break. With CR LF the body then
    // starts with the LF, which gives an empty first line that the colon check below skips.
    const std::string body = text.size() > 12 ? text.substr(12) : std::string();
    for (auto line : vcardSplit(body, '\n')) {
        // A vCard's lines end in CR LF: the CR is the line's end, not part of a value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto pieces = vcardSplit(line, ':');
        if (pieces.size() < 2) continue;
        if (vcardStarts(line, "ADR:")) {
            card["ADR"] = getRejectAdr(line.substr(4));
            continue;
        }
        bool plain = false;
        for (const auto& [prefix, key] : kPlain) {
            if (!vcardStarts(line, prefix)) continue;
            // The value is everything after the prefix, not the second colon piece, so a web
            // address keeps its own colons.
            card[key] = line.substr(std::string(prefix).size());
            plain = true;
            break;
        }
        if (plain) continue;
        const char* key = nullptr;
        std::string value = pieces[1];
        if (vcardStarts(line, "TEL;")) key = typedTelephoneKey(line);
        else if (vcardStarts(line, "EMAIL;")) key = typedEmailKey(line);
        else if (vcardStarts(line, "ADR;")) {
            key = typedAddressKey(line);
            value = getRejectAdr(value);
        }
        if (key) card[key] = value;
    }
    return card;
}

std::string ResolveVcard::getRejectAdr(const std::string& text) {
    std::string out;
    // Skipping empty parts means ";;1 Main St;Town;;" becomes "1 Main St;Town"; a text of
    // separators alone becomes empty.
    for (const auto& piece : vcardSplit(text, ';')) {
        if (piece.empty()) continue;
        out += (out.empty() ? "" : ";") + piece;
    }
    return out;
}
