#pragma once
// The priced change: from the pair lists of the new-flight screens it derives which legs change
// and the calculation argument, has the host calculate the application each time the screen
// comes into view (rows empty while it loads), shows one row per passenger with the old and new
// flights, fare difference, fee and subtotal, and submits once the terms are ticked. A failed
// calculation says why and goes back (tag 4).
#include <memory>
#include <vector>

#include "classes/flights/change/FlightChangeItemCell.h"
#include "classes/flights/change/FlightChangeQueryToController.h"
#include "classes/flights/change/FlightChangeSubmitController.h"

class FlightChangeSchemeController : public FlightChangeSubmitController {
public:
    static constexpr int kCalcFailedTag = 4;

    using FlightChangeSubmitController::FlightChangeSubmitController;
    std::string className() const override { return "FlightChangeSchemeController"; }

    void setFlightBgPairList(std::shared_ptr<FlightChangeQueryToController::PairLists> v) { flightBgPairList_ = std::move(v); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void getFlightChangeScheme();
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

    const std::vector<FlightChangeSchemeItemDTO>& showDataArray() const { return showDataArray_; }

    int numberOfSections(ui::TableView&) override { return static_cast<int>(showDataArray_.size()); }
    int numberOfRows(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView& t, ui::IndexPath ip) override;

protected:
    Texts texts() const override;
    void showConflicts(FlightChangeSchemeDTO scheme) override;

private:
    std::shared_ptr<FlightChangeQueryToController::PairLists> flightBgPairList_;
    std::vector<FlightChangeSchemeItemDTO> showDataArray_;
};
