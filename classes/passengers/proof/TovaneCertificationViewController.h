#pragma once
// The proof of a flight on the airline within six months: the passenger's name, the document
// used on that flight (type and number) and a mobile number; no date, no photo.
#include "classes/passengers/proof/CertificateFormViewController.h"
#include "classes/passengers/proof/TovaneCertificateArguments.h"

class TovaneCertificationViewController : public CertificateFormViewController {
public:
    static constexpr int kResultAlertTag = 1947;

    TovaneCertificationViewController() : CertificateFormViewController("TovaneCertificationViewController") {}
    std::string className() const override { return "TovaneCertificationViewController"; }

    void viewDidLoad() override;
    void btnCommitClick() override;
    void didEndEditing(ui::TextField& field) override;
    const TovaneCertificateArguments& tovaneCertificateArgument() const { return tovaneCertificateArgument_; }

protected:
    FormTexts texts() const override;
    std::vector<Row> buildRows() override;
    std::shared_ptr<ui::TableViewCell> rowCell(int index, const Row& row, double height) override;
    void rowWillShow(int row) override;
    void fetchKeyPair(CertificateSubmitEngine::Success success, CertificateSubmitEngine::TextError error) override;
    void submitWithKeyPair(const std::string& encodeKey, const std::string& decodeKey) override;
    void cardTypeChosen(const std::string& name) override;
    foundation::WallTime earliestDate() const override;

private:
    TovaneCertificateArguments tovaneCertificateArgument_;
    std::shared_ptr<ui::TextField> txtName_, txtCardType_, txtCardNo_, txtPhone_;
};
