#pragma once
// The health-certificate proof: the passenger's name, the certificate's issue date (from the
// day after today 70 years ago to now), a mobile number and a photo of the certificate. Its
// picture has the full-screen toggle the shared form describes.
#include "classes/passengers/proof/CertificateFormViewController.h"
#include "classes/passengers/proof/HealthArgument.h"

class HealthCertificateVC : public CertificateFormViewController {
public:
    static constexpr int kResultAlertTag = 1948;

    HealthCertificateVC() : CertificateFormViewController("HealthCertificateVC") {}
    std::string className() const override { return "HealthCertificateVC"; }

    void viewDidLoad() override;
    void btnCommitClick() override;
    const HealthArgument& healthArgument() const { return healthArgument_; }

protected:
    FormTexts texts() const override;
    std::vector<Row> buildRows() override;
    void fetchKeyPair(CertificateSubmitEngine::Success success, CertificateSubmitEngine::TextError error) override;
    void submitWithKeyPair(const std::string& encodeKey, const std::string& decodeKey) override;
    void pictureChosen(const foundation::Image& original, const std::string& jpeg) override;
    foundation::WallTime earliestDate() const override;

private:
    HealthArgument healthArgument_;
    std::shared_ptr<ui::TextField> txtFieldName_, txtFieldDate_, txtFieldPhone_, txtFieldPhoto_;
};
