/*
 * Restyles the platform's search bar at the moments when its parts appear or are laid out. The
 * constructor sets the bar's colour, didAddSubview catches buttons as they are added, and
 * layoutSubviews looks for the text field and sets its border again on each pass. flatStyle
 * separates the look of version 7 and later from the older one.
 */
#include "classes/common/controls/CustomSearchBar.h"

#include "classes/common/InternationalUtil.h"
#include "platform/ui/Device.h"

namespace {
bool flatStyle() { return ui::Device::systemVersionNumber() >= 7.0; }

std::shared_ptr<ui::TextField> firstField(const std::vector<std::shared_ptr<ui::View>>& views) {
    // Looks at the given views only, not at their children, and the first text field wins.
    for (const auto& v : views)
        if (auto f = std::dynamic_pointer_cast<ui::TextField>(v)) return f;
    return nullptr;
}
} // namespace

CustomSearchBar::CustomSearchBar(ui::Rect frame) : ui::SearchBar(frame) { modifySearchBar(); }

void CustomSearchBar::modifySearchBar() {
    const ui::Color grey = ui::Color::rgb(248, 248, 248);
    // From version 7 the tint colour applies to the bar's controls, and its background has a
    // property of its own.
    if (flatStyle())
        setBarTintColor(grey);
    else
        setTintColor(grey);
}

void CustomSearchBar::didAddSubview(ui::View* view) {
    ui::SearchBar::didAddSubview(view);
    auto* button = dynamic_cast<ui::Button*>(view);
    // Any button that arrives here is styled as the cancel button; other subviews are left alone.
    if (!button) return;
    button->setTitleColor(ui::Color::gray(), ui::StateNormal);
    button->setTitleColor(ui::Color::lightGray(), ui::StateHighlighted);
    button->setTitleColor(ui::Color::lightGray(), ui::StateDisabled);
    button->setTitle(localized("trip_flights_controller_04015", "取消"), ui::StateNormal);
    button->setTitleShadowColor(ui::Color::clear(), ui::StateNormal);
    button->titleLabel()->setFont(ui::Font::system(14));
    if (!flatStyle()) {
        for (unsigned state : {ui::StateNormal, ui::StateHighlighted, ui::StateDisabled})
            button->setBackgroundImage(std::nullopt, state);
    }
}

void CustomSearchBar::layoutSubviews() {
    // From version 7 the platform wraps the field in a view of its own; look there first.
    std::shared_ptr<ui::TextField> field;
    if (flatStyle()) {
        for (const auto& sub : subviews())
            if ((field = firstField(sub->subviews()))) break;
    }
    // Covers older systems as well as a newer one where no wrapper holds a field. If none is found
    // here either, the styling is skipped for this pass.
    if (!field) field = firstField(subviews());
    if (field) {
        field->setBorderStyle(ui::TextBorderStyle::None); // no background picture behind the text
        field->layer().setBorderWidth(1);
        field->layer().setBorderColor(ui::Color::lightGray());
        field->layer().setCornerRadius(6);
    }
    ui::SearchBar::layoutSubviews();
}
