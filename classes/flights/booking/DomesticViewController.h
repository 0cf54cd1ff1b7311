#pragma once
// The passenger form of a domestic booking: a new passenger from the passenger picker, or a
// passenger of the order edited from the fill-in screen. Adults give a name, a document, a
// birth date and a phone; children and infants a name, a birth date and a phone.
#include <memory>
#include <string>

#include "classes/flights/booking/PassengerFormViewController.h"

class DomesticViewController : public PassengerFormViewController {
public:
    explicit DomesticViewController(std::string nibName = "DomesticViewController");
    std::string className() const override { return "DomesticViewController"; }

    // Set by the opener before the push.
    void setDomesticCallBackDelegate(std::weak_ptr<ViewCallBackDelegate> d) { callBackDelegate_ = std::move(d); }
    // The fill-in screen hands the record's document type; the form reads the record itself.
    std::string cardId;

    void passengerTypeButtonClick();
    bool isAdult() const { return isAdult_; }

protected:
    bool isDomesticForm() const override { return true; }
    std::string titleKey() const override { return "trip_flights_controller_normal_order_DomesticVC_01000"; }
    void initLayout() override;
    std::optional<std::string>& recordCardType() override { return frequentFlyer->cardType1; }
    int valueLabelTag(int) const override { return 11; }
    void storeField(const ui::TextField& field) override;
    void prepareField(ui::TextField& field) override;
    int birthdayRow() const override { return isAdult_ ? 4 : 2; }
    int cardTypeRow() const override { return 2; }
    int sectionCount() const override { return 3; }
    void checkRules(const Passenger& passenger) override;
    void typeChosen(int row) override;
    void initProducts() override;

private:
    std::vector<std::string> typeNames() const;
    bool isAdult_ = true;
    std::shared_ptr<ui::TextField> nameField_, cardNoField_, telField_;
};
