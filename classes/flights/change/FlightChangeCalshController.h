#pragma once
// The application the host returned with conflicts: each passenger's new flights, prices and
// booked services with their state ("N" in conflict, "Y" in order, other lines for information).
// A seat conflict is settled on the change seat page (a new seat, or left to chance), which
// rewrites the line in place ("...(15C)", "...(随机调配)") and marks it in order; the application
// is resubmitted unchanged once no conflict is left and the terms are ticked.
#include <memory>
#include <optional>
#include <string>

#include "classes/flights/change/FlightChangeItemCell.h"
#include "classes/flights/change/FlightChangeSubmitController.h"
#include "platform/foundation/Image.h"

class FlightChangeCalshController : public FlightChangeSubmitController {
public:
    // Subviews of a conflict line.
    static constexpr int kStatusTag = 11, kTextTag = 12, kHelpTag = 13, kSeatTag = 14;

    using FlightChangeSubmitController::FlightChangeSubmitController;
    std::string className() const override { return "FlightChangeCalshController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void initShowData();
    // A seat (the empty text: left to chance) for the line whose seat button was tapped last;
    // nothing leaves it as it was.
    void resetActivitViewInfo(const std::optional<std::string>& seat);
    bool haveShowFlagFault() const;
    void reXuanZhuoButtonClick(const std::shared_ptr<ui::View>& line, const std::string& carried);

    int numberOfSections(ui::TableView&) override;
    int numberOfRows(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView& t, ui::IndexPath ip) override;

protected:
    Texts texts() const override;
    bool readyToSubmit() override;
    void showConflicts(FlightChangeSchemeDTO scheme) override;
    bool redrawFailedHeads(FlightChangeSchemeSubmitDTO& reply) override;

private:
    void drawCalshView(const std::vector<nlohmann::json>& services, ui::ScrollView& scrollView);

    foundation::Image flightChangeYESImage_, flightChangeNOImage_, flightChangeXZ1Image_, flightChangeXZ2Image_;
    std::weak_ptr<ui::View> activitUiView_;
};
