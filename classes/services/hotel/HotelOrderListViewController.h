#pragma once
// The hotel order list; declared for the login gate. The hotel code builds it under the same
// name.
#include <string>

#include "classes/common/InternationalUtil.h"
#include "classes/screens/MyNavigationViewController.h"

class HotelOrderListViewController : public MyNavigationViewController {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "HotelOrderListViewController"; }
    void viewDidLoad() override {
        MyNavigationViewController::viewDidLoad();
        setTitle(localized("trip_hotel_order_controller_01001", "酒店订单"));
    }
};
