#pragma once
// A fold transition: a view's content folds open or shut like a paper strip, in a number of
// folds, over a duration on the clock. Headless, the folding itself is not drawn: the view is
// marked as folding until the duration has passed, then the completion runs. The transition
// counts as running work, so the driver's settle waits for it. The last run is kept for tests.
#include <functional>
#include <memory>

#include "platform/ui/View.h"

namespace ui {

class FoldTransition {
public:
    enum class Direction { Vertical, Horizontal };
    struct Run {
        bool opening = true;
        int folds = 0;
        double duration = 0;
        Direction direction = Direction::Vertical;
    };

    // Folds `view` open (or shut) and calls the completion once it has ended.
    static void run(const std::shared_ptr<View>& view, bool opening, int folds, double duration,
                    Direction direction, std::function<void()> completion);
    static bool isRunning() { return running_ > 0; }
    static Run last() { return last_; }
    // Forgets the runs, as a restarted process would (the application's tearDown).
    static void tearDown();

private:
    static int running_;
    static Run last_;
};

} // namespace ui
