#pragma once
// What screens see of the floating quick-access board: a screen about to appear attaches itself
// and shows or hides the board. The shell owns the board and registers it at start-up; until
// then there is none. Main thread only.
#include <functional>
#include <memory>

#include "classes/screens/CircleViewBoardDelegate.h"

class MyNavigationViewController;

class FloatingBoard {
public:
    using Provider = std::function<std::shared_ptr<FloatingBoard>()>;
    static void setProvider(Provider provider);
    // The board, or null when none is registered.
    static std::shared_ptr<FloatingBoard> shared();

    virtual ~FloatingBoard() = default;
    virtual std::shared_ptr<MyNavigationViewController> navController() const = 0;
    virtual void setNavController(std::shared_ptr<MyNavigationViewController> vc) = 0;
    virtual void setDelegate(const std::shared_ptr<CircleViewBoardDelegate>& d) = 0;
    virtual void presentBoard() = 0;
    virtual void hidBoard() = 0;
};
