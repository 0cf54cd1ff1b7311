#pragma once
// One shop's or lodging's detail: its picture, its introduction and three facts (a lodging:
// telephone, price, location; a shop: opening time, category, location).
#include <memory>
#include <string>

#include "classes/common/controls/CacheImageView.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"

class MoreShoppingViewController : public MyNavigationViewController {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "MoreShoppingViewController"; }
    void viewDidLoad() override;

    void setTypeId(std::string id) { typeId_ = std::move(id); }
    void setShopId(std::string id) { shopId_ = std::move(id); }

    std::shared_ptr<CacheImageView> imageView;
    std::shared_ptr<ui::TextView> descriptionView;
    std::shared_ptr<ui::Label> labTitle1, labTitle2, labTitle3, labStr1, labStr2, labStr3;

private:
    std::string typeId_, shopId_;
};
