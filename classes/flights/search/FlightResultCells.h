#pragma once
// The rows of the flight results: a flight, the fare header under an unfolded flight, one
// bookable fare with its characteristic and activity tags, and one day of the date strip. The
// rows show the records' display texts as they are; where the discount shows depends on the
// language and currency ("yuan in Chinese").
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/common/controls/ZQHorizentalCellView.h"
#include "classes/flights/search/Flight.h"
#include "platform/ui/Color.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
class TableView;
} // namespace ui

namespace FlightRowColors {
inline ui::Color grey() { return ui::Color::rgb(68, 68, 68); }
inline ui::Color price() { return ui::Color::rgb(255, 87, 4); }
inline ui::Color cabinBackground() { return ui::Color::rgb(241, 250, 255); }
inline ui::Color cabinBottomLine() { return ui::Color::rgb(200, 199, 204); }
inline ui::Color selected() { return ui::Color::rgb(0, 191, 0); }
} // namespace FlightRowColors

// The discount shows only in simplified Chinese with the yuan as display currency.
bool isYuanInChinese();

class FlightDisplayCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "flightDisplayIdentifier";
    static constexpr double kHeight = 76;
    FlightDisplayCell();
    // Built once owned (children join a view that is held).
    static std::shared_ptr<FlightDisplayCell> create();
    std::string className() const override { return "FlightDisplayCell"; }
    static std::shared_ptr<FlightDisplayCell> dequeue(ui::TableView& table);
    // `expanded`: the flight is unfolded (the arrow turns); `lowestCabin`: the arrow never turns.
    void show(const Flight* flight, bool expanded, bool lowestCabin);

    std::shared_ptr<ui::Label> departureTimeLabel, destinationTimeLabel, departureAirportLabel, arrivalAirportLabel,
        displayPriceLabel, aboutPrice;
    std::shared_ptr<ui::ImageView> imgView;

private:
    void build();
};

class FlightCabinHeaderCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "FlightCabinHeaderCell";
    static constexpr double kHeight = 30;
    FlightCabinHeaderCell();
    // Built once owned (children join a view that is held).
    static std::shared_ptr<FlightCabinHeaderCell> create();
    std::string className() const override { return "FlightCabinHeaderCell"; }
    static std::shared_ptr<FlightCabinHeaderCell> dequeue(ui::TableView& table);
    void show(const nlohmann::json& header);

    std::shared_ptr<ui::Label> cabinNameLabel, descriptionLabel;

private:
    void build();
};

class FlightCabinCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "FlightCabinCell";
    static constexpr double kMinHeight = 80;
    FlightCabinCell();
    // Built once owned (children join a view that is held).
    static std::shared_ptr<FlightCabinCell> create();
    std::string className() const override { return "FlightCabinCell"; }
    static std::shared_ptr<FlightCabinCell> dequeue(ui::TableView& table);
    void show(const MoreCabin* fare);

    // Where the fare's tags go: frames in order (characteristics first), and the row height.
    struct TagPlacement {
        std::string text;
        bool activity = false;
        ui::Rect frame;
    };
    static std::vector<TagPlacement> layoutTags(const MoreCabin& fare);
    static double heightFor(const MoreCabin* fare);

    std::shared_ptr<ui::Label> cabinTitleLabel, priceLabel, discountLabel;
    std::shared_ptr<ui::ImageView> rightArrowImageView;
    std::shared_ptr<ui::View> bottomLine;

private:
    void build();
};

class MinPriceCell : public ZQHorizentalCellView {
public:
    static constexpr const char* kIdentifier = "MinCell";
    static constexpr double kWidth = 80;
    MinPriceCell();
    // Built once owned (children join a view that is held).
    static std::shared_ptr<MinPriceCell> create();
    std::string className() const override { return "MinPriceCell"; }
    void setSelected(bool selected) override;

    std::shared_ptr<ui::Label> dateLabel, priceLabel;
    std::shared_ptr<ui::View> selectedLine, verticalLine;

private:
    void build();
};
