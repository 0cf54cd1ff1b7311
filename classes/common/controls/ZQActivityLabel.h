#pragma once
// A green-bordered tag (a fare's activity tags in the flight rows); the owner sets the text of
// the inner label.
#include <memory>

#include "platform/ui/Label.h"

class ZQActivityLabel : public ui::Label {
public:
    explicit ZQActivityLabel(ui::Rect frame = {});
    std::string className() const override { return "ZQActivityLabel"; }

    std::shared_ptr<ui::Label> textLabel() const { return textLabel_; }
    void setTextLabel(std::shared_ptr<ui::Label> label) { textLabel_ = std::move(label); }

    // Children join the view once it is owned (the platform links a child to its parent through
    // the parent's shared handle), that is when the view itself is placed.
    void didMoveToSuperview() override;

private:
    std::shared_ptr<ui::Label> textLabel_;
};
