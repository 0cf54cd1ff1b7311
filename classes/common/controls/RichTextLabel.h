#pragma once
// A label that renders a small markup: <font face='..' size=.. color='#rrggbb'> passages and
// <a href='..'> links, with the system's additions that turn bracketed or linked passages of a
// plain text into that markup. Underlining (links, <u>) shows only while isHasDownline is set.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Label.h"

class RichTextLabel;

// Hears the address of a link the traveller tapped in the label.
class RichTextLabelDelegate {
public:
    virtual ~RichTextLabelDelegate() = default;
    virtual void richTextLabelClickLink(RichTextLabel& /*label*/, const std::string& /*url*/) {}
};

class RichTextLabel : public ui::Label {
public:
    struct Run {
        std::string text;
        ui::Font font;
        ui::Color color;
        std::string link; // "" outside a link
        bool underline = false;
    };

    using ui::Label::Label;
    std::string className() const override { return "RichTextLabel"; }

    bool isHasDownline() const { return hasDownline_; }
    void setIsHasDownline(bool on) { hasDownline_ = on; }
    const std::optional<std::string>& highlightedLink() const { return highlightedLink_; }
    void setHighlightedLink(std::optional<std::string> link) { highlightedLink_ = std::move(link); }

    // Every passage in square brackets becomes a font tag in the mark colour.
    static std::string getFont(const std::string& text, const ui::Font& font, const ui::Color& lineColor);
    // The text of the first link (between the first ">" and "</a>") becomes a font tag.
    static std::string getFromHttpFont(const std::string& text, const ui::Font& font, const ui::Color& lineColor);
    void setContent(const std::string& text, const ui::Font& font, const ui::Color& fontColor,
                    const ui::Color& lineColor, bool hasLine);
    void setFromHttpContent(const std::string& text, const ui::Font& font, const ui::Color& fontColor,
                            const ui::Color& lineColor, bool hasLine);

    // The markup read into styled runs, from the label's own font and colour outwards.
    std::vector<Run> runs() const;
    std::string visibleText() const override;
    // With a delegate the label takes touches; a tap on a link's passage reports its address.
    void setDelegate(std::weak_ptr<RichTextLabelDelegate> d);
    // The link whose passage lies under a point of the label's own coordinates ("" for none).
    std::string linkAt(ui::Point point) const;
    void touchesEnded(const ui::Touches& touches) override;
    void draw(ui::GraphicsContext& ctx, ui::Rect rect) override;

private:
    void apply(std::string markup, const ui::Font& font, const ui::Color& fontColor, bool hasLine);

    bool hasDownline_ = false;
    std::weak_ptr<RichTextLabelDelegate> delegate_;
    std::optional<std::string> highlightedLink_;
};
