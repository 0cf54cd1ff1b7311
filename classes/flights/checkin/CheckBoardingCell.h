#pragma once
// A row of the check-in history, 105 points high: on a white bordered panel the passenger, the
// departure date, the route and "查看电子登机牌" beside the pass picture. The panel's tint marks
// the chosen row until the list is drawn again.
#include <memory>
#include <string>

#include "classes/flights/checkin/BoardSubmitArg.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class CheckBoardingCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "cell";
    static constexpr double kHeight = 105;

    static std::shared_ptr<CheckBoardingCell> create();
    CheckBoardingCell();
    std::string className() const override { return "CheckBoardingCell"; }

    void setPass(const BoardSubmitArg& pass);
    void tint();

    std::shared_ptr<ui::View> dashBG;
    std::shared_ptr<ui::Label> luserName, lstartDate, laddress, lcaption;
    std::shared_ptr<ui::ImageView> statusImage, arrowImage;

private:
    void build();
};
