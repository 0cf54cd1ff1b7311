#include "classes/voice/VAHomeViewController.h"

#include "classes/shell/FloatingBoard.h"
#include "platform/device/LocationManager.h"

void VAHomeViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    if (auto board = FloatingBoard::shared()) board->setNavController(selfAs<MyNavigationViewController>());
}

std::shared_ptr<device::LocationManager> VAHomeViewController::locationManager() {
    if (!locationManager_) locationManager_ = device::LocationManager::create();
    return locationManager_;
}
