/*
 * Answers the row titles of the editor's two forms, each list in the order of the form's rows. The
 * editor finds a title by its row number and uses the same number for the keyboard codes, hints,
 * values and pickers, so a title moved here must be moved in all of those.
 */
#include "classes/passengers/NewPassengerName.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/SharedInstance.h"

namespace {
SharedInstance<NewPassengerName> gNewPassengerName;
}

std::shared_ptr<NewPassengerName> NewPassengerName::sharedInstance() { return gNewPassengerName.get(); }

std::vector<std::string> NewPassengerName::DomesticList() const {
    return {localized("trip_frequentFlyer_controller_02001", "姓名"),
            localized("trip_frequentFlyer_controller_02002", "证件类型"),
            localized("trip_frequentFlyer_controller_02003", "证件号码"),
            localized("trip_frequentFlyer_controller_03004", "出生日期"),
            localized("trip_frequentFlyer_controller_02004", "联系电话")};
}

// The birth date title shares its key with the domestic form, so a change to that text shows in
// both.
std::vector<std::string> NewPassengerName::InternationalList() const {
    return {localized("trip_frequentFlyer_controller_03001", "姓(英文)"),
            localized("trip_frequentFlyer_controller_03002", "名(英文)"),
            localized("trip_frequentFlyer_controller_03003", "性別"),
            localized("trip_frequentFlyer_controller_03004", "出生日期"),
            localized("trip_frequentFlyer_controller_03005", "证件签发国"),
            localized("trip_frequentFlyer_controller_03006", "证件类型"),
            localized("trip_frequentFlyer_controller_03007", "证件号码"),
            localized("trip_frequentFlyer_controller_03008", "证件有效期"),
            localized("trip_frequentFlyer_controller_03009", "国籍"),
            localized("trip_frequentFlyer_controller_030010", "联系电话")};
}
