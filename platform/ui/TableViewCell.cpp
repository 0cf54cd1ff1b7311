/*
 * Builds a row's subviews on first use, places them, and turns touches into taps on the enclosing
 * table. Labels and image view live in the content view, while accessory and background views are
 * the cell's own subviews. Creating a label or image requests a layout, and layoutSubviews then
 * works out the frames from the bounds. A touch that ends inside the cell goes to the table found
 * by climbing the superviews.
 */
#include "platform/ui/TableViewCell.h"

#include "platform/ui/TableView.h"

namespace ui {

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect(0, 0, 320, 44)), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {}

std::shared_ptr<View> TableViewCell::contentView() {
    if (!contentView_) {
        contentView_ = std::make_shared<View>(bounds());
        // Index 1 keeps the content view in front of an existing background view, which sits at
        // index 0.
        insertSubview(contentView_, backgroundView_ ? 1 : 0);
    }
    return contentView_;
}

std::shared_ptr<Label> TableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = std::make_shared<Label>();
        textLabel_->setFont(Font::boldSystem(18));
        contentView()->addSubview(textLabel_);
        setNeedsLayout();
    }
    return textLabel_;
}

std::shared_ptr<Label> TableViewCell::detailTextLabel() {
    if (style_ == TableViewCellStyle::Default) return nullptr;
    if (!detailTextLabel_) {
        detailTextLabel_ = std::make_shared<Label>();
        detailTextLabel_->setFont(Font::system(14));
        detailTextLabel_->setTextColor(Color::gray());
        contentView()->addSubview(detailTextLabel_);
        setNeedsLayout();
    }
    return detailTextLabel_;
}

std::shared_ptr<ImageView> TableViewCell::imageView() {
    if (!imageView_) {
        imageView_ = std::make_shared<ImageView>();
        // Goes in at index 0 so that labels added earlier stay in front of the image.
        contentView()->insertSubview(imageView_, 0);
        setNeedsLayout();
    }
    return imageView_;
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> v) {
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(v);
    if (accessoryView_) addSubview(accessoryView_);
    // The accessory's width decides how much room the content view and labels get, so replacing or
    // clearing it needs a new layout.
    setNeedsLayout();
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> v) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(v);
    if (backgroundView_) insertSubview(backgroundView_, 0);
}

void TableViewCell::setSelected(bool selected, bool) {
    selected_ = selected;
    // With selection style None the cell still records that it is selected, but its text doesn't
    // light up.
    if (textLabel_) textLabel_->setHighlighted(selected && selectionStyle_ != TableViewCellSelectionStyle::None);
}

void TableViewCell::setHighlighted(bool highlighted, bool) { highlighted_ = highlighted; }

void TableViewCell::setEditing(bool editing, bool) {
    editing_ = editing;
    setNeedsLayout();
}

std::shared_ptr<TableView> TableViewCell::tableView() const {
    for (auto p = superview(); p; p = p->superview())
        if (auto t = std::dynamic_pointer_cast<TableView>(p)) return t;
    return nullptr;
}

std::string TableViewCell::visibleText() const {
    // Reads the fields, not the accessors, so asking for the text creates no labels. "Name" with
    // detail "12" gives "Name 12".
    std::string t = textLabel_ ? textLabel_->text() : std::string();
    if (detailTextLabel_ && !detailTextLabel_->text().empty()) t += (t.empty() ? "" : " ") + detailTextLabel_->text();
    return t;
}

void TableViewCell::layoutSubviews() {
    Rect b = bounds();
    double accessoryWidth = 0;
    if (accessoryView_) {
        Rect f = accessoryView_->frame();
        // Centred vertically, 10 from the right edge. In a 320 wide cell a 20 wide accessory
        // starts at 290, and the content view keeps 320 - 40 = 280.
        accessoryView_->setFrame({b.width() - f.width() - 10, (b.height() - f.height()) / 2, f.width(), f.height()});
        accessoryWidth = f.width() + 20;
    } else if (accessoryType_ != TableViewCellAccessoryType::None) {
        accessoryWidth = 33;
    }
    if (contentView_) contentView_->setFrame({0, 0, b.width() - accessoryWidth, b.height()});
    if (backgroundView_) backgroundView_->setFrame(b);
    double x = 15 + 10.0 * indentation_;
    // An image view without an image takes no room, so the text starts at the indentation: 15 at
    // level 0, 35 at level 2.
    if (imageView_ && imageView_->image()) {
        Size s{imageView_->image()->size().width, imageView_->image()->size().height};
        imageView_->setFrame({x, (b.height() - s.height) / 2, s.width, s.height});
        x += s.width + 15;
    }
    // With that 20 wide accessory, no indentation and a 30 wide image, x is 60 and w is 320 - 40 -
    // 60 - 10 = 210.
    double w = b.width() - accessoryWidth - x - 10;
    switch (style_) {
    case TableViewCellStyle::Default:
        if (textLabel_) textLabel_->setFrame({x, 0, w, b.height()});
        break;
    case TableViewCellStyle::Subtitle:
        if (textLabel_) textLabel_->setFrame({x, 4, w, b.height() / 2 - 2});
        if (detailTextLabel_) detailTextLabel_->setFrame({x, b.height() / 2, w, b.height() / 2 - 4});
        break;
    case TableViewCellStyle::Value1:
    case TableViewCellStyle::Value2:
        if (textLabel_) textLabel_->setFrame({x, 0, w / 2, b.height()});
        if (detailTextLabel_) detailTextLabel_->setFrame({x + w / 2, 0, w / 2, b.height()});
        break;
    }
}

void TableViewCell::touchesBegan(const Touches&) {
    if (selectionStyle_ != TableViewCellSelectionStyle::None) setHighlighted(true);
}

void TableViewCell::touchesEnded(const Touches& t) {
    // The highlight goes first, so a touch that ends outside the cell clears it too, without
    // selecting the row.
    setHighlighted(false);
    if (t.empty() || !pointInside(t.front().locationInView(this))) return;
    if (auto table = tableView()) table->userTappedCell(*this);
}

void TableViewCell::touchesCancelled(const Touches&) { setHighlighted(false); }

} // namespace ui
