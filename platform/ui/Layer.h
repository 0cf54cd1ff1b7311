#pragma once
// The drawing style of a view (corners, border, shadow) and its explicit animations. The
// layer's position, opacity and transform are its view's centre, alpha and transform.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace foundation {
class Cancelable;
}

namespace ui {

class LayerAnimation;
class View;

class Layer {
public:
    explicit Layer(View& owner) : owner_(owner) {}
    ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double r) { cornerRadius_ = r; }
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double w) { borderWidth_ = w; }
    std::optional<Color> borderColor() const { return borderColor_; }
    void setBorderColor(std::optional<Color> c) { borderColor_ = c; }
    std::optional<Color> shadowColor() const { return shadowColor_; }
    void setShadowColor(std::optional<Color> c) { shadowColor_ = c; }
    double shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(double o) { shadowOpacity_ = o; }
    Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(Size s) { shadowOffset_ = s; }
    double shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(double r) { shadowRadius_ = r; }
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool m) { masksToBounds_ = m; }
    double zPosition() const { return zPosition_; }
    void setZPosition(double z) { zPosition_ = z; }

    Point position() const;
    void setPosition(Point p);
    double opacity() const;
    void setOpacity(double o);
    AffineTransform transform() const;
    void setTransform(const AffineTransform& t);

    // Explicit animations. Adding under a key in use removes the old one first (its delegate
    // hears it stop unfinished).
    void addAnimation(const std::shared_ptr<LayerAnimation>& anim, const std::string& key);
    void removeAnimation(const std::string& key);
    void removeAllAnimations();
    std::shared_ptr<LayerAnimation> animationForKey(const std::string& key) const;
    std::vector<std::string> animationKeys() const;
    // The position on screen, following any running position animation.
    Point presentationPosition() const;

private:
    struct Entry {
        std::shared_ptr<LayerAnimation> anim;
        double addedAt = 0; // seconds on the clock
        bool stopped = false;
        std::shared_ptr<foundation::Cancelable> startTimer, stopTimer;
    };
    void stopEntry(const std::string& key, bool finished);

    View& owner_;
    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    std::optional<Color> borderColor_;
    std::optional<Color> shadowColor_;
    double shadowOpacity_ = 0;
    Size shadowOffset_{0, -3};
    double shadowRadius_ = 3;
    bool masksToBounds_ = false;
    double zPosition_ = 0;
    std::map<std::string, Entry> animations_;
    std::vector<std::string> order_;
};

} // namespace ui
