/*
 * Maps a card field to what a contact screen shows for it, through one table that pairs each key
 * with a label and a tap action. The keys are those ResolveVcard writes, and the lookup is a
 * linear search for an exact match.
 */
#include "classes/shell/qr/VCardInfo.h"

#include "classes/common/InternationalUtil.h"

VCardInfo VCardInfo::getVcardInfo(const std::string& key, const std::string& value) {
    struct Row {
        const char* key;
        const char* labelKey;
        const char* label;
        int action;
    };
    // Each row holds the field's key, the key of its translated label, a Chinese label handed to
    // localized along with it, and the action. A new field needs a row here, or it comes back
    // without content; "FNAME", which the vCard reader can produce, has none. Fax numbers carry
    // the telephone action too.
    static const Row kRows[] = {
        {"NAME", "vcard_info_01001", "姓名", kNoAction},
        {"NICKNAME", "vcard_info_01002", "别名", kNoAction},
        {"BDAY", "vcard_info_01003", "生日", kNoAction},
        {"ROLE", "vcard_info_01004", "职业", kNoAction},
        {"TEL", "vcard_info_01005", "电话", kTelephone},
        {"CELLVOICE", "vcard_info_01006", "移动电话", kTelephone},
        {"WORKVOICE", "vcard_info_01007", "工作电话", kTelephone},
        {"HOMEVOICE", "vcard_info_01008", "住宅电话", kTelephone},
        {"WORKFAX", "vcard_info_01009", "工作传真", kTelephone},
        {"HOMEFAX", "vcard_info_01010", "住宅传真", kTelephone},
        {"PREFVOICE", "vcard_info_01011", "主要电话", kTelephone},
        {"EMAIL", "vcard_info_01012", "邮箱", kEmail},
        {"WORKEMAIL", "vcard_info_01013", "工作邮箱", kEmail},
        {"HOMEEMAIL", "vcard_info_01014", "住宅邮箱", kEmail},
        {"ADR", "vcard_info_01015", "地址", kNoAction},
        {"WORKADR", "vcard_info_01016", "工作地址", kNoAction},
        {"HOMEADR", "vcard_info_01017", "住宅地址", kNoAction},
        {"DOMADR", "vcard_info_01018", "国内地址", kNoAction},
        {"INTLADR", "vcard_info_01019", "国际地址", kNoAction},
        {"PARCELADR", "vcard_info_01020", "包裹邮寄地址", kNoAction},
        {"PREFADR", "vcard_info_01021", "主要地址", kNoAction},
        {"ORG", "vcard_info_01022", "公司", kNoAction},
        {"URL", "vcard_info_01023", "个人主页", kWebAddress},
        {"TITLE", "vcard_info_01024", "职位", kNoAction},
        {"NOTE", "vcard_info_01025", "备注", kNoAction},
    };
    VCardInfo info;
    for (const auto& row : kRows) {
        if (key != row.key) continue;
        info.content = value;
        info.contentLabel = localized(row.labelKey, row.label);
        // Both members come from the same column, so the flag is true exactly when httpClass is
        // not kNoAction. "TEL" gives true and kTelephone, "ORG" gives false and kNoAction.
        info.isHttpLabel = row.action != kNoAction;
        info.httpClass = row.action;
        break;
    }
    return info;
}
