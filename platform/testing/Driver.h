#pragma once
// Drives the application the way a person would, for tests and the lanyu program: find views
// by text, accessibility identifier, tag or class; tap, type, select rows, answer alerts,
// swipe, go back; move the clock; dump the screen. Actions return false when their target is
// missing (lastError() says why) and, unless told otherwise, wait until transitions and
// animations have settled.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/SwipeGestureRecognizer.h"

namespace ui {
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

    // Visible views, front-most first: exact text (or accessibility label, identifier or
    // placeholder), then text containing it.
    std::shared_ptr<View> find(const std::string& text) const;
    std::shared_ptr<View> findById(const std::string& identifier) const;
    std::shared_ptr<View> findByTag(int tag) const;
    std::vector<std::shared_ptr<View>> findAllByClass(const std::string& className) const;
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
    bool pressReturn();
    bool selectRow(const std::string& rowText);
    bool selectRow(const std::shared_ptr<TableView>& table, int section, int row);
    bool deleteRow(const std::shared_ptr<TableView>& table, int section, int row);
    bool tapAlertButton(const std::string& title);
    bool tapAlertButton(int index);
    bool typeInAlert(int fieldIndex, const std::string& text);
    bool swipe(const std::shared_ptr<View>& view, SwipeDirection direction);
    bool scroll(const std::shared_ptr<ScrollView>& view, double dy);
    bool tapLink(const std::string& textOrUrl);
    bool back();

    // Time: on a manual clock, moves it (firing what falls due); on the real clock, runs the
    // loop for that long.
    void advance(double seconds);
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

    bool autoSettle_ = true;
    mutable std::string error_;
};

} // namespace ui::testing
