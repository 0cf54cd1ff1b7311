#pragma once
// The base of the horizontal strip's cells: a reuse identifier, the index shown, a selected
// mark that subclasses restyle on, and a background picture behind everything else.
#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

class ZQHorizentalCellView : public ui::View {
public:
    explicit ZQHorizentalCellView(ui::Rect frame = {}, std::string identifier = {});
    std::string className() const override { return "ZQHorizentalCellView"; }

    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string id) { identifier_ = std::move(id); }
    int line() const { return line_; }
    void setLine(int line) { line_ = line; }
    bool isSelected() const { return selected_; }
    bool accessibilitySelected() const override { return selected_; }
    virtual void setSelected(bool selected) { selected_ = selected; }
    std::shared_ptr<ui::ImageView> bgImageView() const { return bgImageView_; }

    void setFrame(ui::Rect frame) override;
    // The background picture goes behind everything once the cell is owned and placed.
    void didMoveToSuperview() override;

private:
    std::string identifier_;
    int line_ = 0;
    bool selected_ = false;
    std::shared_ptr<ui::ImageView> bgImageView_;
};
