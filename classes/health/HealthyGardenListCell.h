#pragma once
// A row of the health tips: a white card with a thin grey border holding the title, the
// summary and the publication date; the first row adds the "new" marker left of the title.
#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class HealthyGardenListCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "HealthyGardenListCell";
    static constexpr double kHeight = 110;

    // Built with its views (a view takes children once it is owned).
    static std::shared_ptr<HealthyGardenListCell> create();
    HealthyGardenListCell();
    std::string className() const override { return "HealthyGardenListCell"; }

    // With the marker the title moves right to make room for it.
    void setShowsNewMarker(bool shown);
    void setCardPressed(bool pressed);

    std::shared_ptr<ui::View> messageView() const { return messageView_; }
    std::shared_ptr<ui::Label> messageTitleLabel() const { return messageTitleLabel_; }
    std::shared_ptr<ui::Label> messageDescripLabel() const { return messageDescripLabel_; }
    std::shared_ptr<ui::Label> messageReleaseTimeLabel() const { return messageReleaseTimeLabel_; }
    std::shared_ptr<ui::ImageView> logoImageView() const { return logoImageView_; }

private:
    void build();

    std::shared_ptr<ui::View> messageView_;
    std::shared_ptr<ui::Label> messageTitleLabel_;
    std::shared_ptr<ui::Label> messageDescripLabel_;
    std::shared_ptr<ui::Label> messageReleaseTimeLabel_;
    std::shared_ptr<ui::ImageView> logoImageView_;
};
