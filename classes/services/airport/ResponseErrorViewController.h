/*
 * Keeps the text apart from the label, so that an opener can set it before the view exists.
 */
#pragma once
// The airport guide's server-error page: one centred label with the opener's text.
#include <memory>
#include <string>

#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/Label.h"

class ResponseErrorViewController : public MyNavigationViewController {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "ResponseErrorViewController"; }
    void viewDidLoad() override;

    const std::string& labText() const { return labText_; }
    // Call before the view loads; a later call changes labText_ but not the label on screen.
    void setLabText(std::string text) { labText_ = std::move(text); }
    // Null until viewDidLoad builds it.
    std::shared_ptr<ui::Label> text_Lab() const { return textLab_; }

private:
    std::string labText_;
    std::shared_ptr<ui::Label> textLab_;
};
