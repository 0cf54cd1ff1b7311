#pragma once
// The platform's search bar in the system's colours: a localised grey cancel button and a
// rounded, bordered text field.
#include "platform/ui/SearchBar.h"

class CustomSearchBar : public ui::SearchBar {
public:
    explicit CustomSearchBar(ui::Rect frame = ui::Rect(0, 0, 320, 44));
    std::string className() const override { return "CustomSearchBar"; }

    void modifySearchBar();
    void didAddSubview(ui::View* view) override;
    void layoutSubviews() override;
};
