/*
 * Builds the hotline's action sheet and places the call. Showing the sheet does not dial by
 * itself: the caller's delegate has to hand the chosen index to clicked.
 */
#include "classes/common/controls/HotlineSheet.h"

#include <vector>

#include "classes/common/InternationalUtil.h"
#include "platform/ui/Application.h"

std::string HotlineSheet::number() { return "400-000-0000"; }

std::string HotlineSheet::dialNumber() { return "4000000000"; }

void HotlineSheet::show(const std::shared_ptr<ui::View>& view, std::weak_ptr<ui::ActionSheetDelegate> delegate) {
    auto sheet = std::make_shared<ui::ActionSheet>(
        localized("trip_home_controller_00001", "24小时服务热线"), std::move(delegate),
        localized("trip_home_controller_00002", "取消"), "",
        std::vector<std::string>{localized("trip_home_controller_00003", "拨打电话：" + number())});
    sheet->showInView(view);
}

void HotlineSheet::clicked(int index) {
    // Index 0 is the call button, the single entry in the list of titles; any other index does
    // nothing.
    if (index == 0) ui::Application::shared().openURL("tel://" + dialNumber());
}
