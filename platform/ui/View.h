#pragma once
// The retained, headless view: a rectangle in its parent's coordinates with style, children in
// back-to-front order, gesture recognisers and a drawing that can be recorded. Parents own
// their children; the parent link is weak.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Image.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Responder.h"

namespace ui {

class GestureRecognizer;
class GraphicsContext;
class ViewController;
class Window;

enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Redraw, Center, Top, Bottom, Left, Right };

class View : public Responder {
public:
    explicit View(Rect frame = {});
    ~View() override;

    // The class name that code tests (the platform's kind checks). Subclasses override.
    virtual std::string className() const { return "View"; }

    // Geometry. The frame is in the parent's coordinates; the bounds origin is the scroll
    // offset of the content.
    Rect frame() const { return frame_; }
    virtual void setFrame(Rect frame);
    Rect bounds() const { return {boundsOrigin_, frame_.size}; }
    void setBounds(Rect bounds);
    Point center() const { return frame_.center(); }
    void setCenter(Point c);
    AffineTransform transform() const { return transform_; }
    void setTransform(const AffineTransform& t);

    // What is on screen while an animation runs (the model values above hold the end state).
    Rect presentationFrame() const;
    double presentationAlpha() const;
    AffineTransform presentationTransform() const;

    bool isHidden() const { return hidden_; }
    virtual void setHidden(bool hidden);
    double alpha() const { return alpha_; }
    void setAlpha(double a);
    std::optional<Color> backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<Color> c);
    // A background colour made of a picture tiled over the view; it takes the place of a plain
    // background colour, and a plain colour takes its place (recorded, not drawn).
    const std::optional<foundation::Image>& backgroundPattern() const { return backgroundPattern_; }
    void setBackgroundPattern(std::optional<foundation::Image> picture);
    bool clipsToBounds() const { return layer_.masksToBounds(); }
    void setClipsToBounds(bool clip) { layer_.setMasksToBounds(clip); }
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool o) { opaque_ = o; }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode m) { contentMode_ = m; }
    int autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(int m) { autoresizingMask_ = m; }
    Layer& layer() { return layer_; }
    const Layer& layer() const { return layer_; }

    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    // This view or the first descendant (depth first, front to back order of the list) with
    // the tag.
    std::shared_ptr<View> viewWithTag(int tag);

    bool isUserInteractionEnabled() const { return userInteraction_; }
    void setUserInteractionEnabled(bool e) { userInteraction_ = e; }
    bool isExclusiveTouch() const { return exclusiveTouch_; }
    void setExclusiveTouch(bool e) { exclusiveTouch_ = e; }
    bool isMultipleTouchEnabled() const { return multipleTouch_; }
    void setMultipleTouchEnabled(bool e) { multipleTouch_ = e; }

    // Accessibility: the label defaults to the visible text; the identifier is for tests.
    std::string accessibilityLabel() const;
    void setAccessibilityLabel(std::string s) { accessibilityLabel_ = std::move(s); }
    const std::string& accessibilityIdentifier() const { return accessibilityIdentifier_; }
    void setAccessibilityIdentifier(std::string s) { accessibilityIdentifier_ = std::move(s); }
    // The text a person reads on this view itself ("" for a plain view).
    virtual std::string visibleText() const { return {}; }
    // Whether the view shows itself chosen (a tab, a strip's day, a selected row or button).
    virtual bool accessibilitySelected() const { return false; }

    // Hierarchy.
    std::shared_ptr<View> superview() const { return superview_.lock(); }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    void addSubview(const std::shared_ptr<View>& v);
    void insertSubview(const std::shared_ptr<View>& v, std::size_t index);
    void insertSubviewBelow(const std::shared_ptr<View>& v, const std::shared_ptr<View>& sibling);
    void insertSubviewAbove(const std::shared_ptr<View>& v, const std::shared_ptr<View>& sibling);
    void bringSubviewToFront(const std::shared_ptr<View>& v);
    void sendSubviewToBack(const std::shared_ptr<View>& v);
    void exchangeSubviews(std::size_t i, std::size_t j);
    void removeFromSuperview();
    bool isDescendantOf(const View* ancestor) const;
    virtual std::shared_ptr<Window> window() const;
    std::shared_ptr<ViewController> viewController() const { return viewController_.lock(); }
    void setViewController(const std::shared_ptr<ViewController>& vc) { viewController_ = vc; }
    // Shown on screen: in a window, and neither it nor any ancestor hidden or transparent.
    bool isVisibleOnScreen() const;

    // Hooks around hierarchy changes.
    virtual void willMoveToSuperview(View* /*newSuperview*/) {}
    virtual void didMoveToSuperview() {}
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(View* /*v*/) {}
    virtual void willRemoveSubview(View* /*v*/) {}

    // Coordinates.
    Point convertPointTo(Point p, const View* to) const;   // nullptr: window coordinates
    Point convertPointFrom(Point p, const View* from) const;
    Rect convertRectTo(Rect r, const View* to) const;
    Rect convertRectFrom(Rect r, const View* from) const;
    Rect frameInWindow() const { return convertRectTo(bounds(), nullptr); }

    // Hit-testing: the deepest visible, interactive descendant containing the point (in this
    // view's coordinates), front-most first.
    virtual std::shared_ptr<View> hitTest(Point p);
    virtual bool pointInside(Point p) const;

    // Layout.
    void setNeedsLayout();
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    virtual Size sizeThatFits(Size s) const { return s.width > 0 ? frame_.size : frame_.size; }
    void sizeToFit();

    // Drawing: draw() records into a context; drawing() runs it for tests and the dump.
    virtual void draw(GraphicsContext& /*ctx*/, Rect /*rect*/) {}
    void setNeedsDisplay() { ++displayRequests_; }
    int displayRequests() const { return displayRequests_; }
    GraphicsContext drawing();

    // Gestures.
    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& g);
    void removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& g);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return gestures_; }

    // Resigns the first responder when it is this view or inside it.
    bool endEditing(bool force);

    std::shared_ptr<Responder> nextResponder() const override;

    // Depth-first walk over this view and its descendants; return false from fn to skip a
    // subtree.
    void walk(const std::function<bool(View&)>& fn);

protected:
    // Used by subclasses whose content moves (scroll views).
    void setBoundsOriginRaw(Point p) { boundsOrigin_ = p; }
    static void notifyMovedToWindow(View& v);

private:
    void attach(const std::shared_ptr<View>& v, std::size_t index);

    Rect frame_;
    Point boundsOrigin_;
    AffineTransform transform_;
    bool hidden_ = false;
    double alpha_ = 1.0;
    std::optional<Color> backgroundColor_;
    std::optional<foundation::Image> backgroundPattern_;
    bool opaque_ = true;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    int autoresizingMask_ = 0;
    Layer layer_;
    int tag_ = 0;
    bool userInteraction_ = true;
    bool exclusiveTouch_ = false;
    bool multipleTouch_ = false;
    std::string accessibilityLabel_;
    std::string accessibilityIdentifier_;
    std::weak_ptr<View> superview_;
    std::vector<std::shared_ptr<View>> subviews_;
    std::weak_ptr<ViewController> viewController_;
    std::vector<std::shared_ptr<GestureRecognizer>> gestures_;
    bool needsLayout_ = true;
    int displayRequests_ = 0;
};

// Downcast helper for the platform's kind checks.
template <class T>
std::shared_ptr<T> viewAs(const std::shared_ptr<View>& v) {
    return std::dynamic_pointer_cast<T>(v);
}

} // namespace ui
