#pragma once
// The proof of a flight on another airline within six months: the passenger's name, the
// document used on that flight, the e-ticket number, the flight date (the last 180 days), a
// mobile number and a photo of the proof.
#include "classes/passengers/proof/CertificateFormViewController.h"
#include "classes/passengers/proof/OrtherCertificateArguments.h"

class OtherCertificationVC : public CertificateFormViewController {
public:
    static constexpr int kResultAlertTag = 1949;
    static constexpr double kEarliestFlight = 15552000; // seconds: 180 days

    OtherCertificationVC() : CertificateFormViewController("OtherCertificationVC") {}
    std::string className() const override { return "OtherCertificationVC"; }

    void viewDidLoad() override;
    void btnCommitClick() override;
    void didEndEditing(ui::TextField& field) override;
    const OrtherCertificateArguments& ortherCertificateArguments() const { return ortherCertificateArguments_; }

protected:
    FormTexts texts() const override;
    std::vector<Row> buildRows() override;
    void rowWillShow(int row) override;
    void fetchKeyPair(CertificateSubmitEngine::Success success, CertificateSubmitEngine::TextError error) override;
    void submitWithKeyPair(const std::string& encodeKey, const std::string& decodeKey) override;
    void dateChosen(const std::string& date) override;
    void pictureChosen(const foundation::Image& original, const std::string& jpeg) override;
    void cardTypeChosen(const std::string& name) override;
    foundation::WallTime earliestDate() const override;

private:
    OrtherCertificateArguments ortherCertificateArguments_;
    std::shared_ptr<ui::TextField> txtName_, txtCertificateType_, txtCertificateNo_, txtETicketNo_, txtflyDate_,
        txtPhone_, txtCertificatePhoto_;
};
