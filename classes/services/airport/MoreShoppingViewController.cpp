/*
 * Shows the detail of one shop or lodging. The opener sets the type and shop ids before the view
 * loads, because viewDidLoad posts with them at once. It builds empty views first, and the reply
 * then fills them, with the lodging flag choosing the first two facts.
 */
#include "classes/services/airport/MoreShoppingViewController.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/services/airport/AirPortGuideViews.h"
#include "classes/services/airport/ShopingDataCenter.h"

void MoreShoppingViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    addCancalHttpArrWithURLString(ShoppingEngine::kDetailPath, Params{});
    auto root = view();
    root->setBackgroundColor(ui::Color::white());
    imageView = std::make_shared<CacheImageView>(ui::Rect(10, 10, 300, 150));
    root->addSubview(imageView);
    std::shared_ptr<ui::Label>* titles[] = {&labTitle1, &labTitle2, &labTitle3};
    std::shared_ptr<ui::Label>* facts[] = {&labStr1, &labStr2, &labStr3};
    // Rows are 30 apart: the tops fall at 170, 200 and 230, so the last row ends at 254, 11 above
    // the introduction at 265.
    for (int i = 0; i < 3; ++i) {
        *titles[i] = std::make_shared<ui::Label>(ui::Rect(10, 170 + 30 * i, 80, 24));
        *facts[i] = std::make_shared<ui::Label>(ui::Rect(95, 170 + 30 * i, 215, 24));
        (*titles[i])->setFont(ui::Font::system(14));
        (*facts[i])->setFont(ui::Font::system(14));
        root->addSubview(*titles[i]);
        root->addSubview(*facts[i]);
    }
    // The height leaves 10 free at the bottom: a root 480 high gives 205, which ends at 470.
    descriptionView = std::make_shared<ui::TextView>(ui::Rect(10, 265, 300, root->bounds().size.height - 275));
    descriptionView->setEditable(false);
    root->addSubview(descriptionView);

    ProgressIndicator::showDialWithView(root);
    // A weak handle, so that a waiting request does not keep the page alive; if the page is gone
    // when the reply arrives, the handler does nothing.
    std::weak_ptr<MoreShoppingViewController> weak = selfAs<MoreShoppingViewController>();
    ShopingDataCenter::getShopDetail_DataCenterWithTypeId(
        typeId_, shopId_,
        [weak](MoreShopDetail d) {
            auto s = weak.lock();
            if (!s) return;
            s->descriptionView->setText(d.description);
            s->imageView->getImageFromURL(d.imageURL);
            // Both cases fill the same labels; the location in the third row is common to them.
            if (d.ifHotel == 1) {
                s->labTitle1->setText(localized("trip_airpoitHelp_controller_00019", "电  话:"));
                s->labStr1->setText(d.tel);
                s->labTitle2->setText(localized("trip_airpoitHelp_controller_00020", "价  格:"));
                s->labStr2->setText(d.price);
            } else {
                s->labTitle1->setText(localized("trip_airpoitHelp_controller_00022", "营业时间:"));
                s->labStr1->setText(d.time);
                s->labTitle2->setText(localized("trip_airpoitHelp_controller_00023", "商户类型:"));
                s->labStr2->setText(d.typeName);
            }
            s->labTitle3->setText(localized("trip_airpoitHelp_controller_00021", "位  置:"));
            s->labStr3->setText(d.position);
            ProgressIndicator::hideDialWithView(s->view());
        },
        airportguide::alertFailure(weak));
}
