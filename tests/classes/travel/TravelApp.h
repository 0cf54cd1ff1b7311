#pragma once
// A device for the checklist screens: the checklists home at the root of a navigation stack in
// a key window, on a manual clock in the Shanghai zone, in simplified Chinese.
#include <memory>
#include <string>

#include "classes/travel/TROrderListViewController.h"
#include "platform/foundation/Clock.h"
#include "tests/support/ScreenHost.h"

namespace traveltest {

foundation::WallTime at(const std::string& localMinute); // "yyyy-MM-dd HH:mm"
std::string local(foundation::WallTime t);

class TravelApp {
public:
    explicit TravelApp(const std::string& start = "2026-12-15 10:00", double screenHeight = 568);
    ~TravelApp();
    // Starts (again) with the checklists home as the root screen.
    void open();
    std::shared_ptr<ui::ViewController> top() const;
    template <class T>
    std::shared_ptr<T> topAs() const {
        return std::dynamic_pointer_cast<T>(top());
    }
    // Every thing of every list in the store.
    static int storedThings();
    static int storedTasks();
    std::vector<std::string> toasts() const;
    // The message of the alert on screen ("" when none), which is then dismissed.
    std::string dismissAlert();

    foundation::ScopedManualClock clock;
    std::shared_ptr<TROrderListViewController> home;
    std::unique_ptr<lanyu::testing::ScreenHost> app;
};

// Opens the list of that name and closes the help panel of the first visit.
std::shared_ptr<TRTravelTaskViewController> openList(TravelApp& t, const std::string& name);

} // namespace traveltest
