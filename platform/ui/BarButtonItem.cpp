/*
 * Builds an item in one of two ways, either from a title, style and action or around a ready-made
 * view.
 */
#include "platform/ui/BarButtonItem.h"

namespace ui {

BarButtonItem::BarButtonItem(std::string title, BarButtonItemStyle style, std::function<void()> action)
    : title_(std::move(title)), style_(style), action_(std::move(action)) {}

BarButtonItem::BarButtonItem(std::shared_ptr<View> customView) : customView_(std::move(customView)) {}

} // namespace ui
