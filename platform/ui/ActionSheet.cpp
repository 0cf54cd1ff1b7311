/*
 * Fills the button list from the constructor's titles and remembers where the special buttons
 * landed; an empty title adds no button and leaves its index at -1.
 */
#include "platform/ui/ActionSheet.h"

namespace ui {

ActionSheet::ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
                         const std::string& cancelButtonTitle, const std::string& destructiveButtonTitle,
                         std::vector<std::string> otherButtonTitles)
    : AlertWithDelegate(std::move(delegate)) {
    setTitle(std::move(title));
    if (!destructiveButtonTitle.empty()) destructiveIndex_ = addButton(destructiveButtonTitle);
    for (const auto& t : otherButtonTitles) addButton(t);
    if (!cancelButtonTitle.empty()) cancelIndex_ = addButton(cancelButtonTitle);
}

int ActionSheet::firstOtherButtonIndex() const {
    for (int i = 0; i < numberOfButtons(); ++i)
        if (i != destructiveIndex_ && i != cancelIndex_) return i;
    return -1;
}

void ActionSheet::showInView(const std::shared_ptr<View>& view) {
    inView_ = view;
    show();
}

} // namespace ui
