/*
 * Lays out a compose screen inside a given root view: a title between two buttons, then one label
 * per line of text, stacked downwards. The two actions are moved into the buttons, so they must
 * own or safely reference what they use for as long as the buttons live.
 */
#include "platform/device/ComposeSheet.h"

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace device {

void buildComposeSheet(ui::View& root, const std::string& heading, const std::vector<std::string>& lines,
                       std::function<void()> cancel, std::function<void()> send) {
    const double width = root.bounds().width();
    root.setBackgroundColor(ui::Color::white());
    // Leaves 70 points on each side for the buttons: a root 320 wide gives a title 180 wide.
    auto title = std::make_shared<ui::Label>(ui::Rect(70, 20, width - 140, 44));
    title->setText(heading);
    title->setTextAlignment(ui::TextAlignment::Center);
    root.addSubview(title);

    auto cancelButton = std::make_shared<ui::Button>(ui::Rect(0, 20, 70, 44));
    cancelButton->setTitle("取消");
    cancelButton->addAction(ui::TouchUpInside, std::move(cancel));
    root.addSubview(cancelButton);
    auto sendButton = std::make_shared<ui::Button>(ui::Rect(width - 70, 20, 70, 44));
    sendButton->setTitle("发送");
    sendButton->addAction(ui::TouchUpInside, std::move(send));
    root.addSubview(sendButton);

    double y = 70;
    for (const auto& line : lines) {
        auto label = std::make_shared<ui::Label>(ui::Rect(10, y, width - 20, 30));
        label->setText(line);
        label->setNumberOfLines(0);
        root.addSubview(label);
        // A row is 30 high with a gap of 4, so labels start at 70, 104, 138 and so on.
        y += 34;
    }
}

} // namespace device
