#pragma once
// The choice of proof material for a saved passenger over 70: the requirement explained with
// the passenger's name, and three ways to prove fitness to fly, each opening its form with the
// passenger as the saved-passenger editor handed it. The document-type lists come from the
// device when kept for the interface language, else from the host, and are shared with the
// flight forms (a list that arrives later reaches a form already open).
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

class CertificateFormViewController;

class MaterialCertificatesVC : public MyNavigationViewController {
public:
    MaterialCertificatesVC() : MyNavigationViewController("MaterialCertificatesVC") {}
    std::string className() const override { return "MaterialCertificatesVC"; }

    void viewDidLoad() override;

    // The three proofs.
    void uploadHealthCertificate();
    void affordTovaneCertificate();
    void affordOrtherCertificate();

    // Set by the saved-passenger editor.
    std::string oldCardType, oldCardName, oldCardCode, oldPhone, birthday, userId, userName;
    std::string familyNameEN, personalNameEN;
    nlohmann::json internationalDic;
    bool isOldInteratiional = false;
    bool isInteratiional = false;

    const nlohmann::json& cardTypeGuoNei() const { return *cardTypeGuoNei_; }
    const nlohmann::json& cardTypeGuoWai() const { return *cardTypeGuoWai_; }
    std::shared_ptr<ui::Label> titleLabel() const { return titleLabel_; }

private:
    void loadCardTypes(bool international);
    // Hands the passenger (and, for the flight forms, the lists) to a form and pushes it.
    void openForm(const std::shared_ptr<CertificateFormViewController>& form, bool withLists);

    std::shared_ptr<nlohmann::json> cardTypeGuoNei_ = std::make_shared<nlohmann::json>(nlohmann::json::array());
    std::shared_ptr<nlohmann::json> cardTypeGuoWai_ = std::make_shared<nlohmann::json>(nlohmann::json::array());
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> btnHealthCertificate_, btnTovaneCertificate_, btnOrtherCertificate_;
};
