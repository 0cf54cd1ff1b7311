#include "platform/ui/FoldTransition.h"

#include "platform/ui/Animation.h"

namespace ui {

int FoldTransition::running_ = 0;
FoldTransition::Run FoldTransition::last_;

void FoldTransition::run(const std::shared_ptr<View>& view, bool opening, int folds, double duration,
                         Direction direction, std::function<void()> completion) {
    last_ = Run{opening, folds, duration, direction};
    ++running_;
    std::weak_ptr<View> weak = view;
    Animation::schedule(duration, [weak, completion = std::move(completion)] {
        --running_;
        // A view that went away while folding ends its transition without a word.
        if (weak.lock() && completion) completion();
    });
}

void FoldTransition::tearDown() {
    running_ = 0;
    last_ = Run();
}

} // namespace ui
