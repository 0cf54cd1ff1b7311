/*
 * Declares the cell that a table shows for a row and keeps for reuse. The content view, labels and
 * image view are created by their accessors when first asked for, so a plain read can add a
 * subview. Accessory and background views are supplied by the caller and may be null. Style and
 * reuse identifier are fixed at construction, while selection, highlight and editing state change
 * through virtual setters that a subclass can extend.
 */
#pragma once
// A row of a table: a content view with a text label, a detail label and an image view after
// its style, an accessory, selection and editing state, and a reuse identifier.
#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace ui {

// Declared, not included, because TableView.h includes this header.
class TableView;

// Default has no detail label, Subtitle stacks the two labels, and Value1 and Value2 both lay them
// out side by side.
enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark, DetailButton };
// The cell's own code only tells None from the rest: None stops touch highlighting and the lit
// text of a selected row.
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class TableViewCellEditingStyle { None, Delete, Insert };

class TableViewCell : public View {
public:
    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = {});
    std::string className() const override { return "TableViewCell"; }

    TableViewCellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    std::shared_ptr<View> contentView();
    std::shared_ptr<Label> textLabel();
    // nullptr for the default style, which has none.
    std::shared_ptr<Label> detailTextLabel();
    std::shared_ptr<ImageView> imageView();

    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType t) { accessoryType_ = t; }
    // When set, it takes the place of accessoryType in the layout: its own width plus 20 is
    // reserved, not the fixed 33.
    std::shared_ptr<View> accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<View> v);
    TableViewCellAccessoryType editingAccessoryType() const { return editingAccessoryType_; }
    void setEditingAccessoryType(TableViewCellAccessoryType t) { editingAccessoryType_ = t; }
    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle s) { selectionStyle_ = s; }
    std::shared_ptr<View> backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> v);
    std::shared_ptr<View> selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(std::shared_ptr<View> v) { selectedBackgroundView_ = std::move(v); }
    int indentationLevel() const { return indentation_; }
    void setIndentationLevel(int i) { indentation_ = i; }

    bool isSelected() const { return selected_; }
    bool accessibilitySelected() const override { return selected_; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return highlighted_; }
    // Touch handling calls this virtual, so an override sees each press and release. The base
    // version ignores the animated flag.
    virtual void setHighlighted(bool highlighted, bool animated = false);
    bool isEditing() const { return editing_; }
    virtual void setEditing(bool editing, bool animated = false);

    // Called before the cell comes back from the reuse queue.
    virtual void prepareForReuse() {}

    // Climbs the superviews at each call, so it is nullptr while the cell is in no table.
    std::shared_ptr<TableView> tableView() const;
    std::string visibleText() const override;
    void layoutSubviews() override;

    void touchesBegan(const Touches& t) override;
    void touchesEnded(const Touches& t) override;
    void touchesCancelled(const Touches& t) override;

private:
    TableViewCellStyle style_;
    std::string reuseIdentifier_;
    // Null until contentView() is first called; layout skips it until then.
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_, detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    TableViewCellAccessoryType editingAccessoryType_ = TableViewCellAccessoryType::None;
    std::shared_ptr<View> accessoryView_, backgroundView_, selectedBackgroundView_;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Blue;
    int indentation_ = 0;
    bool selected_ = false;
    bool highlighted_ = false;
    bool editing_ = false;
};

} // namespace ui
