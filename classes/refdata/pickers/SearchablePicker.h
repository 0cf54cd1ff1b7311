#pragma once
// The search-bar half of the city and airport pickers: starting to type switches to the search
// list, every change filters it again, the search key closes the keyboard, and cancel empties the
// field and returns to the full list.
#include <memory>
#include <string>

#include "classes/common/controls/CustomSearchBar.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"

class SearchablePicker : public ui::SearchBarDelegate {
public:
    virtual std::shared_ptr<CustomSearchBar> curSearchBar() const = 0;
    virtual void setSearchMode(bool on) = 0;
    virtual void handForSearch() = 0;

    void hideKeyborad() {
        if (auto bar = curSearchBar()) bar->resignFirstResponder();
    }
    // The platform disables the cancel button when the field gives up the keyboard; it must stay
    // usable to leave search mode.
    void enableSearchButton() {
        auto bar = curSearchBar();
        if (!bar) return;
        if (auto cancel = bar->cancelButton()) {
            cancel->setEnabled(true);
            cancel->setUserInteractionEnabled(true);
        }
    }

    // The search list's one row while nothing matches: "no such city" once a key is typed,
    // otherwise the prompt to type one.
    std::shared_ptr<ui::TableViewCell> emptySearchCell(ui::TableView& table) const;

    void textDidBeginEditing(ui::SearchBar& bar) override {
        bar.setShowsCancelButton(true, true);
        setSearchMode(true);
    }
    void textDidChange(ui::SearchBar&, const std::string&) override { handForSearch(); }
    void searchButtonClicked(ui::SearchBar&) override {
        hideKeyborad();
        enableSearchButton();
        handForSearch();
    }
    void cancelButtonClicked(ui::SearchBar& bar) override {
        bar.setText("");
        bar.setShowsCancelButton(false, true);
        hideKeyborad();
        setSearchMode(false);
        handForSearch();
    }
};
