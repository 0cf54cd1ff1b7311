#pragma once
// A row of the login form: an icon and a text field.
#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

class LoginCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "LoginCell";

    // Builds the row's views (which need the cell already shared).
    static std::shared_ptr<LoginCell> create();
    LoginCell();
    std::string className() const override { return "LoginCell"; }

    std::shared_ptr<ui::ImageView> rowIcon() const { return rowIcon_; }
    std::shared_ptr<ui::TextField> myTextField() const { return myTextField_; }

private:
    std::shared_ptr<ui::ImageView> rowIcon_;
    std::shared_ptr<ui::TextField> myTextField_;
};
