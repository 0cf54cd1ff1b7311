/*
 * Holds a button's content in maps keyed by state bits and resolves it through one lookup with
 * fallbacks. Changes to titles, title colours, images or control state end in refresh(), which
 * updates the views and asks for layout. The inset setters only store their value, which sizing
 * and layout read the next time they run.
 */
#pragma once
// A button: per-state titles, title colours, images and background images; a title label and
// an image view kept in step with the current state.
#include <map>
#include <optional>

#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace ui {

enum class ButtonType { Custom, System, DetailDisclosure, InfoLight, InfoDark, ContactAdd, RoundedRect };

class Button : public Control {
public:
    explicit Button(Rect frame = {}, ButtonType type = ButtonType::Custom);
    static std::shared_ptr<Button> withType(ButtonType type);
    std::string className() const override { return "Button"; }

    ButtonType buttonType() const { return type_; }

    // The state is a mask: a title for selected and highlighted together is an entry of its own,
    // used ahead of the entries for either bit.
    void setTitle(const std::string& title, unsigned state = StateNormal);
    // Applies the same fallbacks as the current values, so a result does not prove that this very
    // state has an entry.
    std::optional<std::string> titleForState(unsigned state) const;
    void setTitleColor(Color c, unsigned state = StateNormal);
    std::optional<Color> titleColorForState(unsigned state) const;
    void setTitleShadowColor(Color c, unsigned state = StateNormal) { shadowColors_[state] = c; }
    void setImage(std::optional<Image> image, unsigned state = StateNormal);
    std::optional<Image> imageForState(unsigned state) const;
    void setBackgroundImage(std::optional<Image> image, unsigned state = StateNormal);
    std::optional<Image> backgroundImageForState(unsigned state) const;

    // Values for the current state (falling back to the normal state's).
    std::string currentTitle() const;
    Color currentTitleColor() const;
    std::optional<Image> currentImage() const;
    std::optional<Image> currentBackgroundImage() const;

    // Not a plain getter: the first call creates the label, adds it as a subview and ends the
    // button's own drawing of the title. From then on the label's font also decides the fitting
    // size.
    std::shared_ptr<Label> titleLabel();
    std::shared_ptr<ImageView> imageView();

    EdgeInsets contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(EdgeInsets e) { contentInsets_ = e; }
    EdgeInsets titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(EdgeInsets e) { titleInsets_ = e; }
    EdgeInsets imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(EdgeInsets e) { imageInsets_ = e; }
    bool adjustsImageWhenHighlighted() const { return adjustsImage_; }
    void setAdjustsImageWhenHighlighted(bool a) { adjustsImage_ = a; }
    bool adjustsImageWhenDisabled() const { return adjustsImageDisabled_; }
    void setAdjustsImageWhenDisabled(bool a) { adjustsImageDisabled_ = a; }
    bool showsTouchWhenHighlighted() const { return showsTouch_; }
    void setShowsTouchWhenHighlighted(bool s) { showsTouch_ = s; }
    std::optional<Color> tintColor() const { return tint_; }
    void setTintColor(std::optional<Color> c) { tint_ = c; }

    void setEnabled(bool e) override;
    void setSelected(bool s) override;
    // Control's touch handling calls this as a finger goes down, moves or lifts, which is how a
    // press changes the displayed title and image.
    void setHighlighted(bool h) override;

    std::string visibleText() const override { return currentTitle(); }
    Size sizeThatFits(Size s) const override;
    void layoutSubviews() override;
    void draw(GraphicsContext& ctx, Rect rect) override;

private:
    // The body is in Button.cpp, so inline code in this header or in other sources cannot rely on
    // it being instantiated.
    template <class T>
    static std::optional<T> lookup(const std::map<unsigned, T>& m, unsigned state);
    // Call after any change to the maps or the control state that affects the title, its colour or
    // the image.
    void refresh();

    ButtonType type_;
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, Color> colors_;
    std::map<unsigned, Color> shadowColors_;
    std::map<unsigned, Image> images_;
    std::map<unsigned, Image> backgrounds_;
    // Null until first asked for, and draw() tests for that to decide who paints, so do not create
    // these views in advance without need.
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
    // The content insets count only in sizeThatFits(), the title and image insets only in
    // layoutSubviews().
    EdgeInsets contentInsets_, titleInsets_, imageInsets_;
    bool adjustsImage_ = true;
    bool adjustsImageDisabled_ = true;
    bool showsTouch_ = false;
    std::optional<Color> tint_;
};

} // namespace ui
