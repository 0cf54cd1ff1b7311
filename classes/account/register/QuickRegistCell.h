#pragma once
// A row of the phone registration form: a title at the left and the field at the right over
// its back view; rows without input hide both. Rows are built afresh each time the list asks.
#include <memory>

#include "classes/account/AccountFormCell.h"

class QuickRegistCell : public AccountFormCell {
public:
    static constexpr const char* kIdentifier = "QuickRegistCell";
    static std::shared_ptr<QuickRegistCell> create();
    QuickRegistCell() : AccountFormCell(kIdentifier) {}
    std::string className() const override { return "QuickRegistCell"; }
    std::shared_ptr<ui::TextField> myTextField() const { return field(); }
    std::shared_ptr<ui::View> backView() const { return backView_; }
    // Hides the field and its back view (rows without input).
    void hideInput();

private:
    std::shared_ptr<ui::View> backView_;
};
