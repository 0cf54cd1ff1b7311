/*
 * Shows the city's name as the title and its code in a label under it.
 */
#include "platform/testing/SampleDetailScreen.h"

#include "platform/ui/Label.h"

namespace ui::testing {

void SampleDetailScreen::viewDidLoad() {
    setTitle(city_);
    auto label = std::make_shared<Label>(Rect(15, 80, 290, 30));
    label->setText("机场代码 " + code_);
    view()->addSubview(label);
}

} // namespace ui::testing
