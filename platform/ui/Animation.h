#pragma once
// View animations on the main loop's clock. Inside an animation block the views' model values
// (frame, alpha, transform, background colour) take their end state at once, as on the
// platform; the presentation values move from the start to the end over the duration, and the
// completion runs once, with finished = false when a later animation of the same property took
// over. Transitions (navigation, modal) are scheduled here too, so the driver can wait until
// the screen has settled.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace foundation {
class Cancelable;
}

namespace ui {

class View;

enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

struct AnimationOptions {
    AnimationCurve curve = AnimationCurve::EaseInOut;
    bool beginFromCurrentState = false;
    bool allowUserInteraction = false;
    bool layoutSubviews = false;
};

class Animation {
public:
    using Completion = std::function<void(bool finished)>;

    static void animate(double duration, const std::function<void()>& animations, Completion completion = {});
    static void animate(double duration, double delay, AnimationOptions options,
                        const std::function<void()>& animations, Completion completion = {});

    // The older begin / commit form.
    static void beginAnimations(const std::string& name = {});
    static void setAnimationDuration(double d);
    static void setAnimationDelay(double d);
    static void setAnimationCurve(AnimationCurve c);
    static void setAnimationBeginsFromCurrentState(bool b);
    static void setAnimationWillStart(std::function<void(const std::string& name)> fn);
    static void setAnimationDidStop(std::function<void(const std::string& name, bool finished)> fn);
    static void commitAnimations();

    static void performWithoutAnimation(const std::function<void()>& fn);
    static bool areAnimationsEnabled();
    static void setAnimationsEnabled(bool enabled);
    static bool isInsideAnimationBlock();

    // Used by the views' setters.
    enum class Property { Frame, Alpha, Transform, BackgroundColor };
    using Value = std::variant<Rect, double, AffineTransform, Color>;
    static void recordChange(View& view, Property p, const Value& from, const Value& to);
    static std::optional<Value> presentationValue(const View& view, Property p);
    // The duration of the animation now running on the property (0 when none).
    static double runningDuration(const View& view, Property p);

    // A step of a transition, counted as activity until it has run.
    static std::shared_ptr<foundation::Cancelable> schedule(double seconds, std::function<void()> fn);
    // View animations, layer animations and transitions still running.
    static int activeCount();
    static void beginActivity();
    static void endActivity();

    // Drops every animation, as a restarted process would (the application's tearDown).
    static void tearDown();
};

} // namespace ui
