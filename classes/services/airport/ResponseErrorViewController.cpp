/*
 * Builds a white page with one centred label that wraps to any number of lines, its text read
 * once, as the view loads.
 */
#include "classes/services/airport/ResponseErrorViewController.h"

void ResponseErrorViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(ui::Color::white());
    textLab_ = std::make_shared<ui::Label>(ui::Rect(20, 120, root->bounds().size.width - 40, 60));
    textLab_->setNumberOfLines(0);
    textLab_->setTextAlignment(ui::TextAlignment::Center);
    textLab_->setText(labText_);
    root->addSubview(textLab_);
}
