#pragma once
// What the two date-choice screens share around their month calendar: the departure and return
// tabs with their dates and the marker under the active one, the scroll view that holds the
// calendar and the month's festival and activity list, and the round trip's confirm bar. The
// frame builds these views, writes their texts, lays them out for one date or a round trip,
// fills the festival list and sizes the scroll content, and says why a round trip cannot be
// confirmed. The screen keeps its calendar and its choices itself.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classes/common/CFGregorianDate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace ui {
class ViewController;
}

class CalendarScreenFrame {
public:
    struct Festival {
        std::string date, festival, activity;
    };
    // Where the list's columns lie, and how many lines at most a row's height counts (0: all).
    struct Columns {
        double dateWidth = 100;
        double textX = 120;
        double textWidth = 190;
        int heightLines = 0;
    };

    // Builds the views into `view`; a tab reports its tag (1 departure, 2 return).
    void build(ui::View& view, std::function<void(int tag)> onTab, std::function<void()> onConfirm);
    // The same into a screen's view, its tabs calling dateModeButtonClick and its confirm
    // button confirmButtonClick.
    template <class Screen>
    void buildFor(Screen& screen) {
        std::weak_ptr<Screen> weak = std::static_pointer_cast<Screen>(screen.shared_from_this());
        build(
            *screen.view(),
            [weak](int tag) {
                if (auto s = weak.lock()) s->dateModeButtonClick(tag);
            },
            [weak] {
                if (auto s = weak.lock()) s->confirmButtonClick();
            });
    }
    // The tab captions, the confirm title and the screen's title in the current language.
    void writeTexts();
    static std::string title();
    // Round trip: tabs and confirm bar shown under the dates; one date: the scroll view alone.
    void layout(bool roundTrip, const CFGregorianDate& go, const CFGregorianDate& back, int mode,
                std::optional<double> calendarBottom);
    void showDates(const CFGregorianDate& go, const CFGregorianDate& back);
    // Slides the marker under the tab of that tag.
    void moveMarkerTo(int tag);
    // Rebuilds the list from y 10 at `top` and fits the scroll content and the confirm bar.
    void showFestivals(const std::vector<Festival>& entries, double top, const Columns& columns);

    // "yyyy-MM-dd" and the day's remark, or empty for a date that is not a valid day.
    static std::string dateLabelText(const CFGregorianDate& date);
    // Why a round trip cannot be confirmed, or nothing when it can (the same day passes).
    static std::optional<std::string> roundTripRefusal(const CFGregorianDate& go, const CFGregorianDate& back);
    // Confirming a round trip: the refusal in an alert, or the screen popped and true (the
    // caller then reports the dates).
    static bool confirmRoundTrip(ui::ViewController& screen, const CFGregorianDate& go, const CFGregorianDate& back);

    std::shared_ptr<ui::View> goReturnSectionView, activeImageView, festivalScrollView, confirmView;
    std::shared_ptr<ui::ScrollView> mainScrollView;
    std::shared_ptr<ui::Label> goDateLabel, returnDateLabel, goDataTagLabel, returnDateTagLabel;
    std::shared_ptr<ui::Button> confirmButton;

private:
    double viewHeight() const;
    std::weak_ptr<ui::View> view_;
};
