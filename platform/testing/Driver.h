#pragma once
// Drives the application the way a person would, for tests and the lanyu program: find views
// by text (as a person reads it: the exact text before one that contains it, spaces folded,
// the first in reading order), accessibility identifier, tag or class; tap, type, select rows,
// turn pickers, answer alerts, swipe, drag, scroll, pull, go back; move the clock; dump the
// screen. Only what shows on the screen is found or touched. Every action
// touches what is on screen: it fails when its target is missing, hidden, off screen, or
// covered (by a loading indicator, a sheet, an alert or another window), and lastError() says
// why. Unless told otherwise, actions wait until transitions and animations have settled.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/SwipeGestureRecognizer.h"

namespace ui {
class DatePicker;
class PickerView;
class ScrollView;
class TableView;
class TextField;
class View;
class ViewController;
class Window;
} // namespace ui

namespace ui::testing {

class Driver {
public:
    Driver() = default;

    // The key window (or the first application window).
    std::shared_ptr<Window> window() const;
    // The screen a person looks at: the top presented controller, and inside navigation and
    // tab bar controllers, the one shown.
    std::shared_ptr<ViewController> topViewController() const;

    // Texts compare as a person reads them: every run of white space is one space, and none at
    // either end ("预  订" reads "预 订").
    static std::string folded(std::string_view text);
    // Views on the screen that read the text exactly (or by accessibility label, identifier or
    // placeholder), else those whose text contains it; of those, the ones that take a touch
    // themselves come first, then reading order (top to bottom, then left to right). `keep`
    // narrows the views looked at.
    std::vector<std::shared_ptr<View>> findAll(const std::string& text,
                                               const std::function<bool(View&)>& keep = {}) const;
    // The first of findAll.
    std::shared_ptr<View> find(const std::string& text) const;
    std::shared_ptr<View> findById(const std::string& identifier) const;
    std::shared_ptr<View> findByTag(int tag) const;
    std::vector<std::shared_ptr<View>> findAllByClass(const std::string& className) const;
    // Views that show on the screen (some part inside it and their clipping parents), the
    // front-most first.
    std::vector<std::shared_ptr<View>> visibleViews() const;
    template <class T>
    std::shared_ptr<T> first() const {
        for (auto& v : visibleViews())
            if (auto t = std::dynamic_pointer_cast<T>(v)) return t;
        return nullptr;
    }

    bool tap(const std::string& text);
    bool tap(const std::shared_ptr<View>& view);
    // Taps the field (by placeholder, accessibility label or identifier, or the label beside
    // it) and types the text after what it holds.
    bool type(const std::string& field, const std::string& text);
    bool type(const std::shared_ptr<View>& field, const std::string& text);
    bool clearText(const std::string& field);
    bool clearText(const std::shared_ptr<View>& field);
    bool pressReturn();
    // The row holding a view that reads the text (as findAll reads it), the first in reading order.
    bool selectRow(const std::string& rowText);
    bool selectRow(const std::shared_ptr<TableView>& table, int section, int row);
    bool deleteRow(const std::shared_ptr<TableView>& table, int section, int row);
    bool tapAlertButton(const std::string& title);
    bool tapAlertButton(int index);
    bool typeInAlert(int fieldIndex, const std::string& text);
    bool swipe(const std::shared_ptr<View>& view, SwipeDirection direction);
    // Moves the content by the distance (positive: on to later content), in strokes of a finger
    // that each stay on the view and rest before lifting, so nothing flings.
    bool scroll(const std::shared_ptr<ScrollView>& view, double dy) { return scroll(view, 0, dy); }
    bool scroll(const std::shared_ptr<ScrollView>& view, double dx, double dy);
    // Brings the content to the edge, then pulls it past by `amount` points in one stroke and
    // lets go there (pull to refresh).
    enum class Edge { Top, Bottom, Left, Right };
    bool pull(const std::shared_ptr<ScrollView>& view, Edge edge, double amount);
    bool tapLink(const std::string& textOrUrl);
    bool back();

    // A tap at a point in the view's own coordinates.
    bool tapAt(const std::shared_ptr<View>& view, Point point);
    // A finger on that point of the screen: the front-most window that shows something there
    // takes it, and in it the view a touch hits (hidden, transparent and non-interactive views
    // let it through, as for any touch).
    bool tapScreen(Point point);
    // A finger held still on the view for that long on the clock, then lifted.
    bool longPress(const std::shared_ptr<View>& view, double seconds);
    // A finger put down at the first point and moved through the others (the view's own
    // coordinates), a display frame per few points, lifted at the last.
    bool drag(const std::shared_ptr<View>& view, const std::vector<Point>& path);
    // Pickers turned by touches, the way their delegates and value-changed actions hear it:
    // a row of a wheel, a row by its title (the first visible picker that has it), a date.
    bool pickRow(const std::shared_ptr<PickerView>& picker, int component, int row);
    bool pickRow(const std::string& title);
    bool pickDate(const std::shared_ptr<DatePicker>& picker, foundation::WallTime date);

    // Time: on a manual clock, moves it (firing what falls due); on the real clock, runs the
    // loop for that long.
    void advance(double seconds);
    // On a script's own clock (one that awaits outside work): lets time run on while replies or
    // background work are under way, so that a wait ends with them in. Each step awaits them in
    // real time for at most its own length, so a request's time limit ends one that never comes
    // as it would on the wall, however busy the machine.
    void awaitOutsideWork();
    void runUntilIdle();
    bool waitUntil(const std::function<bool()>& pred, double timeout = 5.0);
    // Until no transition or animation runs (at most a few seconds of clock).
    void settle();
    void setAutoSettle(bool on) { autoSettle_ = on; }

    std::string dump(bool frames = false) const;
    const std::string& lastError() const { return error_; }

private:
    bool fail(const std::string& why) const;
    void afterAction();
    std::shared_ptr<View> findField(const std::string& name) const;
    std::shared_ptr<View> findFieldAmong(std::vector<std::shared_ptr<View>> views, const std::string& name) const;
    // Fails for a field that no visible input answers to: off screen when one that is scrolled
    // out of its view answers, with the scroll that brings it back.
    bool missingField(const std::string& name) const;
    std::vector<std::shared_ptr<View>> collectedViews() const;
    // Where a finger lands on the view, in its window: at `at` (the view's coordinates) or the
    // middle of its part on screen. Nothing (and lastError) when a person could not touch it.
    std::optional<Point> reach(const std::shared_ptr<View>& view, std::optional<Point> at = std::nullopt) const;
    // The view's part that shows in its window (window coordinates).
    static Rect shownRect(const View& view);
    // Where the view's shown part starts on the screen, rounded: (top, left).
    static std::pair<long, long> readingPlace(const View& view);
    // A finger already down moving from a to b (window coordinates).
    static void moveFinger(Window& w, Point a, Point b);
    // One finger from a to b (window coordinates); resting still before lifting when told.
    bool stroke(Window& w, Point a, Point b, bool rest);
    // A stretch of a line across a scroll view where a finger lands on it (window coordinates):
    // from lo to hi along the axis, at `across` on the other.
    struct Span {
        double lo, hi, across;
    };
    std::optional<Span> touchableSpan(const std::shared_ptr<ScrollView>& view, bool horizontal) const;
    // Strokes until the content has moved that far or rests at its edge.
    bool scrollAxis(const std::shared_ptr<ScrollView>& view, double distance, bool horizontal);
    bool scrollRowIntoView(const std::shared_ptr<TableView>& table, int section, int row);
    // Turns one wheel by rows: taps on rows in sight, strokes for longer ways.
    bool turnWheel(View& picker, Rect wheel, double rowHeight, int rows);

    bool autoSettle_ = true;
    mutable std::string error_;
};

} // namespace ui::testing
