#include "classes/services/airport/AirPortGuideViews.h"

#include "classes/common/controls/ProgressIndicator.h"

namespace airportguide {

Cover addCover(ui::View& parent, ui::Rect frame) {
    Cover cover;
    cover.view = std::make_shared<ui::View>(frame);
    cover.view->setBackgroundColor(ui::Color::white());
    cover.label = std::make_shared<ui::Label>(ui::Rect(10, 0, frame.size.width - 20, 200));
    cover.label->setBackgroundColor(ui::Color::clear());
    cover.label->setTextAlignment(ui::TextAlignment::Center);
    cover.label->setNumberOfLines(0);
    parent.addSubview(cover.view);
    cover.view->addSubview(cover.label);
    cover.view->setHidden(true);
    return cover;
}

std::function<void(const std::string&)> alertFailure(std::weak_ptr<MyNavigationViewController> screen) {
    return [screen](const std::string& text) {
        auto s = screen.lock();
        if (!s) return;
        ProgressIndicator::hideDialWithView(s->view());
        s->alertIfOnTop({}, text);
    };
}

} // namespace airportguide
