#pragma once
// The rows of the special-fare and promotion lists: plain label holders with the list's
// separator line (indented under every row but the last) and the grey selection. They carry no
// behaviour; the screens fill them.
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A destination of the special-fare home: departure, arrival, lowest fare.
class SpecialCell : public ui::TableViewCell {
public:
    explicit SpecialCell(std::string identifier = "SpecialCell");
    // Cells build their labels once they are owned.
    static std::shared_ptr<SpecialCell> create();
    std::string className() const override { return "SpecialCell"; }
    std::shared_ptr<ui::Label> startLabel, endLabel, priceLabel;
    // The separator: indented under a row that has one below it, full width under the last.
    void setIsLastRow(bool last);
    virtual double rowHeight() const { return 44; }

protected:
    virtual void build();
    std::shared_ptr<ui::View> line_;
};

// A ticket of the ticket list: day, times, both points and the price.
class SpecialDetailCell : public SpecialCell {
public:
    SpecialDetailCell() : SpecialCell("SpecialDetailCell") {}
    static std::shared_ptr<SpecialDetailCell> create();
    std::string className() const override { return "SpecialDetailCell"; }
    std::shared_ptr<ui::Label> startTimeLabel, flightTimeLabel, endTimeLabel, startPointName, endPointName;
    double rowHeight() const override { return 55; }

protected:
    void build() override;
};

// A span of the week list: its title, its dates and the tick of the chosen span.
class SpecialDetaileListCell : public ui::TableViewCell {
public:
    SpecialDetaileListCell();
    static std::shared_ptr<SpecialDetaileListCell> create();
    std::string className() const override { return "SpecialDetaileListCell"; }
    std::shared_ptr<ui::Label> titelNameLabel, dateLabel;
    std::shared_ptr<ui::ImageView> selectedImage;
    // The line under the row: thin, or thicker and darker closing the list.
    std::shared_ptr<ui::View> line;
    void setClosesList(bool closes);
};

// A promotion flight: day, take-off and landing, both airports and the price.
class ActivityFlightDisplayCell : public ui::TableViewCell {
public:
    ActivityFlightDisplayCell();
    static std::shared_ptr<ActivityFlightDisplayCell> create();
    std::string className() const override { return "ActivityFlightDisplayCell"; }
    std::shared_ptr<ui::Label> departureDateLabel, departureTimeLabel, destinationTimeLabel, departureAirportLabel,
        destinationAirportLabel, displayPriceLabel;
    std::shared_ptr<ui::ImageView> imgView;
    void clear();
};
