#include "classes/voice/VAHomeViewController.h"

#include "classes/common/InternationalUtil.h"
#include "classes/screens/FloatingBoard.h"
#include "platform/device/LocationManager.h"

void VAHomeViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    setTitle(localized("trip_VoiceAssistant_Controller_VAHomeViewController_010001", "语音助手"));
    if (auto board = FloatingBoard::shared()) board->setNavController(selfAs<MyNavigationViewController>());
}

std::shared_ptr<device::LocationManager> VAHomeViewController::locationManager() {
    if (!locationManager_) locationManager_ = device::LocationManager::create();
    return locationManager_;
}
