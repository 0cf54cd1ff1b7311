#pragma once
// A row of the own-airline flight proof: the caption, the row's text field and, on the row that
// opens the document-type list, the arrow. The field belongs to the form (what is typed must
// outlive a row built again), so the cell only holds it, as it holds its other views, weakly:
// the views belong to the cell's content.
#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

class TovaneCertificationCell : public ui::TableViewCell {
public:
    static std::shared_ptr<TovaneCertificationCell> create(const std::string& reuseIdentifier, double height);
    explicit TovaneCertificationCell(const std::string& reuseIdentifier);
    std::string className() const override { return "TovaneCertificationCell"; }

    // Shows `caption` and places `field` in the row, centred in its height; `arrow` shows the
    // arrow of a row that opens a list.
    void show(const std::string& caption, const std::shared_ptr<ui::TextField>& field, bool arrow);

    std::shared_ptr<ui::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<ui::TextField> numberText() const { return numberText_.lock(); }
    std::shared_ptr<ui::ImageView> arrowImage() const { return arrowImage_.lock(); }

private:
    void build(double height);

    double height_ = 0;
    std::weak_ptr<ui::Label> titleLabel_;
    std::weak_ptr<ui::TextField> numberText_;
    std::weak_ptr<ui::ImageView> arrowImage_;
};
