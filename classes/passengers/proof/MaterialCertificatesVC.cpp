/*
 * Lets the traveller choose one of three ways to prove a passenger's fitness to fly and opens the
 * matching form. Loading the view builds the explanation and the buttons, then starts fetching the
 * two document-type lists. Each button makes its form and sends it through openForm, which copies
 * the passenger's data and, for the flight forms, shares the lists. Those lists are filled in
 * place, so a form opened before they arrive still receives them.
 */
#include "classes/passengers/proof/MaterialCertificatesVC.h"

#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/passengers/proof/HealthCertificateVC.h"
#include "classes/passengers/proof/OtherCertificationVC.h"
#include "classes/passengers/proof/ProofCardTypes.h"
#include "classes/passengers/proof/TovaneCertificationViewController.h"
#include "platform/ui/NavigationController.h"

void MaterialCertificatesVC::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    *cardTypeGuoNei_ = nlohmann::json::array();
    *cardTypeGuoWai_ = nlohmann::json::array();
    view()->setBackgroundColor(ui::Color::rgb(246, 246, 249));
    setTitle(localized("trip_custCenter_MaterialCertificatesVC_01004", "提供材料证明"));

    std::string explanation = localized("trip_custCenter_MaterialCertificatesVC_01000",
                                        "您输入的常旅客 %@ 已经超过70周岁，您需要为该位常旅客提交相应的材料证明，有如下三种方式可供选择，请选择其中一种。");
    // Replaces the first two-character placeholder with the name; a translation without one is
    // shown unchanged.
    if (auto at = explanation.find("%@"); at != std::string::npos) explanation.replace(at, 2, userName);
    titleLabel_ = std::make_shared<ui::Label>(ui::Rect(15, 15, 290, 80));
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setFont(ui::Font::system(15));
    titleLabel_->setText(explanation);
    view()->addSubview(titleLabel_);

    auto self = selfAs<MaterialCertificatesVC>();
    // Ties a button's text and action to the member that keeps it, so one loop can build all
    // three.
    struct Way {
        std::string text;
        void (MaterialCertificatesVC::*action)();
        std::shared_ptr<ui::Button>* button;
    };
    const Way ways[] = {
        {localized("trip_custCenter_MaterialCertificatesVC_01001", "方法一：上传健康证明"),
         &MaterialCertificatesVC::uploadHealthCertificate, &btnHealthCertificate_},
        {localized("trip_custCenter_MaterialCertificatesVC_01002", "方法二：提供岚航乘机证明"),
         &MaterialCertificatesVC::affordTovaneCertificate, &btnTovaneCertificate_},
        {localized("trip_custCenter_MaterialCertificatesVC_01003", "方法三：提供他航乘机证明"),
         &MaterialCertificatesVC::affordOrtherCertificate, &btnOrtherCertificate_},
    };
    // The label ends at 15 + 80 = 95, so the first button starts 15 below it. Steps of 60 with a
    // height of 44 put the buttons at 110, 170 and 230, with gaps of 16.
    double y = 110;
    for (const auto& way : ways) {
        auto button = std::make_shared<ui::Button>(ui::Rect(15, y, 290, 44));
        button->setTitle(way.text);
        button->setTitleColor(ui::Color::rgb(68, 68, 68));
        button->setBackgroundColor(ui::Color::white());
        button->layer().setBorderWidth(1);
        button->layer().setBorderColor(ui::Color::rgb(200, 199, 204));
        button->addAction(ui::TouchUpInside, ifAlive(self, way.action));
        view()->addSubview(button);
        *way.button = button;
        y += 60;
    }
    // The loads are started one after the other without waiting, and each reports its own failure.
    loadCardTypes(false);
    loadCardTypes(true);
}

void MaterialCertificatesVC::loadCardTypes(bool international) {
    // The handler holds the list itself, not the screen, so the result is stored even if the
    // chooser has gone. It must write through the pointer: a new list object would not reach a
    // form that already shares this one.
    auto target = international ? cardTypeGuoWai_ : cardTypeGuoNei_;
    auto self = selfAs<MaterialCertificatesVC>();
    ProofCardTypes::load(
        international, [target](const nlohmann::json& list) { *target = list; },
        ifAlive(self, [](MaterialCertificatesVC& me) { ProgressIndicator::hideDialWithView(me.view()); }),
        ifAlive(self, [](MaterialCertificatesVC& me, const std::string& text) {
            ProgressIndicator::hideDialWithView(me.view());
            Notify::showAlertDialog({}, text);
        }));
}

// Everything is set before the push because the form reads these values when its view loads.
// Without withLists the form keeps its own empty lists and an empty oldCardTypeName, which suits
// the health form, as it has no document-type row.
void MaterialCertificatesVC::openForm(const std::shared_ptr<CertificateFormViewController>& form, bool withLists) {
    form->birthday = birthday;
    form->oldCardType = oldCardType;
    if (withLists) form->oldCardTypeName = oldCardName;
    form->oldCardCode = oldCardCode;
    form->userId = userId;
    form->userName = userName;
    form->oldPhone = oldPhone;
    form->internationalDic = internationalDic;
    form->isOldInteratiional = isOldInteratiional;
    form->isInteratiional = isInteratiional;
    if (withLists) {
        // Shares the pointers, while the passenger's values above are copies that later changes
        // here do not touch.
        form->cardTypeArray = cardTypeGuoNei_;
        form->cardTypeArray1 = cardTypeGuoWai_;
    }
    // With no navigation controller nothing is shown and the new form is simply released.
    if (auto nav = navigationController()) nav->push(form, true);
}

void MaterialCertificatesVC::uploadHealthCertificate() { openForm(std::make_shared<HealthCertificateVC>(), false); }
void MaterialCertificatesVC::affordTovaneCertificate() {
    openForm(std::make_shared<TovaneCertificationViewController>(), true);
}
void MaterialCertificatesVC::affordOrtherCertificate() { openForm(std::make_shared<OtherCertificationVC>(), true); }
