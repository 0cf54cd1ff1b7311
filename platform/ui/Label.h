/*
 * Declares a text view that is mostly a set of stored settings. The setters written out here only
 * store their value, while setText also marks the view for redrawing. Measuring reads the text,
 * font, line count and preferred width; drawing reads the text, font and the two text colours.
 */
#pragma once
// A read-only text.
#include <optional>

#include "platform/ui/Font.h"
#include "platform/ui/View.h"

namespace ui {

enum class TextAlignment { Left, Center, Right, Justified, Natural };
enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };
// Where a shrunk text's baseline goes: kept, or moved so that its centre stays put.
enum class BaselineAdjustment { AlignBaselines, AlignCenters, None };

class Label : public View {
public:
    explicit Label(Rect frame = {});
    std::string className() const override { return "Label"; }

    const std::string& text() const { return text_; }
    void setText(std::string t);
    const Font& font() const { return font_; }
    void setFont(Font f) { font_ = std::move(f); }
    Color textColor() const { return textColor_; }
    void setTextColor(Color c) { textColor_ = c; }
    std::optional<Color> highlightedTextColor() const { return highlightedTextColor_; }
    // With nullopt a highlighted label keeps its normal text colour.
    void setHighlightedTextColor(std::optional<Color> c) { highlightedTextColor_ = c; }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool h) { highlighted_ = h; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a) { alignment_ = a; }
    int numberOfLines() const { return lines_; }
    // The value 1 makes sizeThatFits leave both the offered and the preferred width out of
    // account; with other values one of them goes to the measuring along with this count.
    void setNumberOfLines(int n) { lines_ = n; }
    LineBreakMode lineBreakMode() const { return lineBreak_; }
    void setLineBreakMode(LineBreakMode m) { lineBreak_ = m; }
    bool adjustsFontSizeToFitWidth() const { return adjustsFont_; }
    void setAdjustsFontSizeToFitWidth(bool a) { adjustsFont_ = a; }
    double minimumScaleFactor() const { return minimumScale_; }
    void setMinimumScaleFactor(double s) { minimumScale_ = s; }
    BaselineAdjustment baselineAdjustment() const { return baseline_; }
    void setBaselineAdjustment(BaselineAdjustment b) { baseline_ = b; }
    std::optional<Color> shadowColor() const { return shadowColor_; }
    void setShadowColor(std::optional<Color> c) { shadowColor_ = c; }
    Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(Size s) { shadowOffset_ = s; }
    double preferredMaxLayoutWidth() const { return preferredMaxWidth_; }
    // Matters to sizeThatFits when the line count is not 1 and the offered width is not positive:
    // with 200 set here, an offer of 0 is measured at 200, but an offer of 120 at 120.
    void setPreferredMaxLayoutWidth(double w) { preferredMaxWidth_ = w; }

    // Gives the whole stored text; the line count and line break mode play no part in it.
    std::string visibleText() const override { return text_; }
    Size sizeThatFits(Size s) const override;
    void draw(GraphicsContext& ctx, Rect rect) override;

private:
    std::string text_;
    Font font_ = Font::system(17);
    Color textColor_ = Color::black();
    std::optional<Color> highlightedTextColor_;
    bool highlighted_ = false;
    bool enabled_ = true;
    TextAlignment alignment_ = TextAlignment::Left;
    int lines_ = 1;
    LineBreakMode lineBreak_ = LineBreakMode::TruncateTail;
    bool adjustsFont_ = false;
    double minimumScale_ = 0;
    BaselineAdjustment baseline_ = BaselineAdjustment::AlignBaselines;
    // Empty until a colour is set, although the offset below has a value from the start.
    std::optional<Color> shadowColor_;
    Size shadowOffset_{0, -1};
    // 0 means no preference: if no width is offered either, sizeThatFits measures with 0.
    double preferredMaxWidth_ = 0;
};

} // namespace ui
