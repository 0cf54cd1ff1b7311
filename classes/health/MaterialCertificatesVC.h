#pragma once
// The chooser of proof material for a saved passenger over 70; declared for the passenger
// editor with the fields it fills. The special-passenger code builds it under the same name.
#include <string>

#include <nlohmann/json.hpp>

#include "classes/common/InternationalUtil.h"
#include "classes/screens/MyNavigationViewController.h"

class MaterialCertificatesVC : public MyNavigationViewController {
public:
    std::string className() const override { return "MaterialCertificatesVC"; }
    void viewDidLoad() override {
        MyNavigationViewController::viewDidLoad();
        setTitle(localized("trip_custCenter_MaterialCertificatesVC_01000", "%@已超过70岁").replace(0, 2, userName));
    }

    std::string oldCardType, oldCardName, oldCardCode, oldPhone, birthday, userId, userName;
    std::string familyNameEN, personalNameEN;
    nlohmann::json internationalDic;
    bool isOldInteratiional = false;
    bool isInteratiional = false;
};
