#pragma once
// The passenger form of an international or regional booking: English names, gender, birth
// date, the document with its issuing country and expiry date, nationality and phone, the same
// eleven rows for every passenger type.
#include <memory>
#include <string>

#include "classes/flights/booking/PassengerFormViewController.h"
#include "classes/passengers/Country.h"

class InternationalViewController : public PassengerFormViewController {
public:
    explicit InternationalViewController(std::string nibName = "InternationalViewController");
    std::string className() const override { return "InternationalViewController"; }

    // Set by the opener before the push.
    void setInternationalCallBackDelegate(std::weak_ptr<ViewCallBackDelegate> d) { callBackDelegate_ = std::move(d); }

    void frequentFlyerButtonClick();
    void genderButtonClick();
    void passportExpireDateButtonClick();
    void countryOfIssueButtonClick();
    void nationalityButtonClick();

    void countryCallBack(const Country& country) override;
    void countryOCICallBack(const Country& country) override;

    const std::optional<Country>& selCountry() const { return selCountry_; }
    const std::optional<Country>& selCountryOCI() const { return selCountryOCI_; }
    std::shared_ptr<ui::DatePicker> passportExpireDataPicker() const { return passportExpireDataPicker_; }

protected:
    bool isDomesticForm() const override { return false; }
    std::string titleKey() const override { return "trip_flights_controller_normal_order_InternationalVC_01000"; }
    void initLayout() override;
    std::optional<std::string>& recordCardType() override { return frequentFlyer->cardType2; }
    int valueLabelTag(int row) const override { return 100 + row; }
    void storeField(const ui::TextField& field) override;
    void prepareField(ui::TextField& field) override;
    int birthdayRow() const override { return 4; }
    int cardTypeRow() const override { return 6; }
    // Without any product this passenger's type may buy, the confirm button follows the rows.
    int sectionCount() const override { return canSaleJWins_ || canSaleCheckIn_ || canSaleOverBaggage_ ? 3 : 2; }
    void initProducts() override;
    void checkRules(const Passenger& passenger) override;
    void typeChosen(int row) override;
    void genderChosen(int row) override;
    void dateConfirmed(int sheetTag, const std::string& date) override;
    void buyInsurance(Passenger& passenger) override;
    void initData() override;

private:
    std::vector<std::string> typeNames() const;
    std::vector<std::string> genderNames() const;
    void initNationalityData();
    void setCanSale();
    void getNationalityData();

    Country::List nationalityList_, countryOfIssue_;
    std::optional<Country> selCountry_, selCountryOCI_;
    bool canSaleJWins_ = false, canSaleCheckIn_ = false, canSaleOverBaggage_ = false;
    std::shared_ptr<ui::DatePicker> passportExpireDataPicker_;
    std::shared_ptr<ui::TextField> lastNameTextField_, fristNameTextField_, cardNoTextField_, telTextField_;
};
