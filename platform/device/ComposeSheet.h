#pragma once
// The look both compose screens share: a heading, the fields as lines of text, and the two
// buttons "取消" and "发送", whose actions are given.
#include <functional>
#include <string>
#include <vector>

namespace ui {
class View;
}

namespace device {
void buildComposeSheet(ui::View& root, const std::string& heading, const std::vector<std::string>& lines,
                       std::function<void()> cancel, std::function<void()> send);
}
