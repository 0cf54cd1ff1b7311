#pragma once
// Gesture recognisers see the touches of their view (and its descendants) before the view
// does; a recognised gesture runs its actions and, with cancelsTouchesInView, cancels the
// touches the view was tracking.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Touch.h"

namespace ui {

class GestureRecognizer;
class View;

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed };

class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool shouldBegin(GestureRecognizer& /*g*/) { return true; }
    virtual bool shouldReceiveTouch(GestureRecognizer& /*g*/, const Touch& /*t*/) { return true; }
    virtual bool shouldRecognizeSimultaneously(GestureRecognizer& /*g*/, GestureRecognizer& /*other*/) { return false; }
};

class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    using Action = std::function<void(GestureRecognizer&)>;

    explicit GestureRecognizer(Action action = {});
    virtual ~GestureRecognizer() = default;
    virtual std::string className() const { return "GestureRecognizer"; }

    void addAction(Action a) { actions_.push_back(std::move(a)); }
    void removeAllActions() { actions_.clear(); }

    GestureState state() const { return state_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e);
    bool cancelsTouchesInView() const { return cancelsTouches_; }
    void setCancelsTouchesInView(bool c) { cancelsTouches_ = c; }
    std::shared_ptr<View> view() const { return view_.lock(); }
    void setView(const std::shared_ptr<View>& v) { view_ = v; }
    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<GestureRecognizerDelegate>& d) { delegate_ = d; }

    Point locationInView(const View* v) const;
    // 1 from the touch's beginning until it ends; 0 once disabled, until the next touch begins.
    int numberOfTouches() const { return tracking_ ? 1 : 0; }

    // Called by the window while delivering touches.
    virtual void touchesBegan(const Touch& t);
    virtual void touchesMoved(const Touch& t);
    virtual void touchesEnded(const Touch& t);
    virtual void touchesCancelled(const Touch& t);
    virtual void reset();
    bool hasRecognized() const {
        return state_ == GestureState::Began || state_ == GestureState::Changed || state_ == GestureState::Ended;
    }
    // Set by the window while touches are tracked: told when the gesture is recognised.
    void setOnRecognized(std::function<void(GestureRecognizer&)> fn) { onRecognized_ = std::move(fn); }
    // Fails the gesture (another one was recognised).
    void fail() { state_ = GestureState::Failed; }

protected:
    // Moves to a state; Began, Changed, Ended and Cancelled run the actions. Beginning asks the
    // delegate's shouldBegin first.
    void setState(GestureState s);
    Touch lastTouch_;
    Touch firstTouch_;
    bool tracking_ = false;

private:
    std::vector<Action> actions_;
    GestureState state_ = GestureState::Possible;
    bool enabled_ = true;
    bool cancelsTouches_ = true;
    std::weak_ptr<View> view_;
    std::weak_ptr<GestureRecognizerDelegate> delegate_;
    std::function<void(GestureRecognizer&)> onRecognized_;
};

} // namespace ui
