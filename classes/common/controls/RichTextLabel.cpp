/*
 * Turns light markup into styled runs and uses them for drawing and for finding the link under a
 * touch. The two content setters first rewrite their input into font tags, then apply() stores the
 * result as the label's plain text. Nothing parsed is kept: runs() reads that text again for each
 * draw, link lookup or visibleText() call, starting from the label's current font and colour.
 * Drawing and touch lookup measure the same runs, so a change to how one lays them out has to be
 * made in the other too.
 */
#include "classes/common/controls/RichTextLabel.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "classes/common/StringUtil.h"
#include "classes/common/Utf8.h"
#include "classes/common/controls/UIColorConvert.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/TextMetrics.h"

namespace {

// The size is written without decimals, so 14.6 becomes 15. The passage goes in unescaped, and
// tags inside it are still read by runs().
std::string fontTag(const std::string& passage, const ui::Font& font, const ui::Color& color) {
    char size[32];
    std::snprintf(size, sizeof size, "%0.f", font.size);
    return "<font face='" + font.name + "' size=" + size + " color='#" + UIColorConvert::hexFromUIColor(color) +
           "'>" + passage + "</font>";
}

// name=value pairs of a tag body; values quoted with ' or " or bare.
std::map<std::string, std::string> attributes(const std::string& body) {
    // For " size=14 color='#ff0000'" this gives size 14 and color #ff0000. Spaces around the
    // equals sign are not skipped: "a = b" yields a and b, both with empty values.
    std::map<std::string, std::string> out;
    std::size_t i = 0;
    while (i < body.size()) {
        while (i < body.size() && std::isspace(static_cast<unsigned char>(body[i]))) ++i;
        std::size_t nameStart = i;
        while (i < body.size() && body[i] != '=' && !std::isspace(static_cast<unsigned char>(body[i]))) ++i;
        std::string name = StringUtil::lowercase(body.substr(nameStart, i - nameStart));
        std::string value;
        if (i < body.size() && body[i] == '=') {
            ++i;
            if (i < body.size() && (body[i] == '\'' || body[i] == '"')) {
                char q = body[i++];
                std::size_t end = body.find(q, i);
                // An unclosed quote takes the rest of the tag body as its value.
                if (end == std::string::npos) end = body.size();
                value = body.substr(i, end - i);
                i = end < body.size() ? end + 1 : end;
            } else {
                std::size_t start = i;
                while (i < body.size() && !std::isspace(static_cast<unsigned char>(body[i]))) ++i;
                value = body.substr(start, i - start);
            }
        }
        // A value without a name is consumed but dropped, and a repeated name keeps its last
        // value.
        if (!name.empty()) out[name] = value;
        if (i == nameStart) ++i;
    }
    return out;
}

// Takes six digits with or without the leading #. A short form such as #f00 gives nothing, and the
// tag then keeps its parent's colour.
std::optional<ui::Color> parseColor(std::string v) {
    if (!v.empty() && v[0] == '#') v.erase(0, 1);
    if (v.size() != 6) return std::nullopt;
    char* end = nullptr;
    unsigned long hex = std::strtoul(v.c_str(), &end, 16);
    // strtoul stops at the first character it can't read, so "ff00zz" ends after four digits and
    // is refused here.
    if (end != v.c_str() + 6) return std::nullopt;
    return UIColorConvert::colorWithHex(static_cast<unsigned>(hex), 1.0);
}

} // namespace

// Marks each bracketed passage with lineColor and drops the brackets. "Pay [5] now" splits at the
// bracket into "Pay " and "5] now"; the second piece becomes a font tag around "5" followed by "
// now".
std::string RichTextLabel::getFont(const std::string& text, const ui::Font& font, const ui::Color& lineColor) {
    std::string out;
    std::size_t start = 0;
    bool first = true;
    while (true) {
        std::size_t open = text.find('[', start);
        std::string piece = text.substr(start, open == std::string::npos ? std::string::npos : open - start);
        if (first) {
            out += piece;
            first = false;
        } else if (auto close = piece.find(']'); close != std::string::npos) {
            out += fontTag(piece.substr(0, close), font, lineColor) + piece.substr(close + 1);
        } else {
            // No closing bracket before the next opening one: the text stays unmarked and only the
            // opening bracket is lost.
            out += piece;
        }
        if (open == std::string::npos) break;
        // When the bracket is the last character, start equals the text's size, which find and
        // substr both accept.
        start = open + 1;
    }
    return out;
}

// Colours the text of the first link. In "<a href='u'>go</a>!" the first ">" is at 11 and "</a>"
// at 14, so "go" is wrapped. The font tag sits inside the link tag and so inherits its address and
// underline.
std::string RichTextLabel::getFromHttpFont(const std::string& text, const ui::Font& font,
                                           const ui::Color& lineColor) {
    std::size_t gt = text.find('>');
    if (gt == std::string::npos) return text;
    std::size_t endA = text.find("</a>");
    std::string out = text.substr(0, gt + 1);
    if (endA == std::string::npos) return out;
    // A "</a>" before the first ">" has no link text to mark.
    std::string passage = endA > gt ? text.substr(gt + 1, endA - gt - 1) : std::string();
    return out + fontTag(passage, font, lineColor) + text.substr(endA);
}

// The font and colour set here are the base style from which runs() starts, so they matter even
// for text without tags. The highlighted link belonged to the old text and is cleared with it.
void RichTextLabel::apply(std::string markup, const ui::Font& font, const ui::Color& fontColor, bool hasLine) {
    setFont(font);
    setTextColor(fontColor);
    setText(std::move(markup));
    highlightedLink_.reset();
    hasDownline_ = hasLine;
    setNeedsDisplay();
}

void RichTextLabel::setContent(const std::string& text, const ui::Font& font, const ui::Color& fontColor,
                               const ui::Color& lineColor, bool hasLine) {
    apply(getFont(text, font, lineColor), font, fontColor, hasLine);
}

void RichTextLabel::setFromHttpContent(const std::string& text, const ui::Font& font, const ui::Color& fontColor,
                                       const ui::Color& lineColor, bool hasLine) {
    apply(getFromHttpFont(text, font, lineColor), font, fontColor, hasLine);
}

// Reads the markup in one pass with a stack of open styles, the top one applying to the text being
// read. "a<b>c</b>d" gives three runs: "a" plain, "c" bold, "d" plain.
std::vector<RichTextLabel::Run> RichTextLabel::runs() const {
    // The markup comes from the hosts: what it may cost is bounded whatever its shape. Tags nested
    // deeper are read as text of the deepest style (so a closing tag looks at a bounded stack), a
    // link address or a face name longer than any real one is none, and past a number of runs the
    // text joins the last one (each run holds its own copy of its style). A tag takes its
    // parent's link by reference, so no text of one tag is copied for each tag inside it.
    constexpr std::size_t kMostDepth = 64;
    constexpr std::size_t kMostLinkBytes = 4096;
    constexpr std::size_t kMostFaceBytes = 256;
    constexpr std::size_t kMostRuns = 1024;
    struct Style {
        std::string tag;
        ui::Font font;
        ui::Color color;
        std::shared_ptr<const std::string> link;
        bool underline;
    };
    const auto noLink = std::make_shared<const std::string>();
    // The bottom entry is the label's own style. It is never popped, so stack.back() is valid
    // throughout.
    std::vector<Style> stack{{"", font(), textColor(), noLink, false}};
    std::vector<Run> out;
    // The link the last run was made under: a passage under the same one joins it at no cost.
    std::shared_ptr<const std::string> lastLink;
    const std::string& s = text();
    std::size_t i = 0;
    auto emit = [&](std::string piece) {
        if (piece.empty()) return;
        const Style& st = stack.back();
        // Neighbouring passages of equal style are joined, which keeps the list short when tags
        // change nothing. Links are compared by pointer first and by text only when the pointers
        // differ.
        if (!out.empty() && ((out.back().font == st.font && out.back().color == st.color &&
                              (lastLink == st.link || out.back().link == *st.link) &&
                              out.back().underline == st.underline) ||
                             out.size() >= kMostRuns)) {
            out.back().text += piece;
        } else {
            out.push_back({std::move(piece), st.font, st.color, *st.link, st.underline});
            lastLink = st.link;
        }
    };
    while (i < s.size()) {
        std::size_t lt = s.find('<', i);
        if (lt == std::string::npos) {
            emit(s.substr(i));
            break;
        }
        std::size_t gt = s.find('>', lt);
        if (gt == std::string::npos) { // not a tag: plain text to the end
            emit(s.substr(i));
            break;
        }
        emit(s.substr(i, lt - i));
        std::string body = s.substr(lt + 1, gt - lt - 1);
        i = gt + 1;
        if (!body.empty() && body[0] == '/') {
            std::string name = StringUtil::lowercase(body.substr(1));
            // Searches from the innermost tag outwards and stops above the base entry. Closing a
            // tag also closes those left open inside it: in "<b><u>x</b>" both end. A closing tag
            // without a match is ignored.
            for (std::size_t k = stack.size(); k-- > 1;) {
                if (stack[k].tag == name) {
                    stack.resize(k);
                    break;
                }
            }
            continue;
        }
        std::size_t nameEnd = body.find_first_of(" \t\n");
        std::string name = StringUtil::lowercase(body.substr(0, nameEnd));
        // "<br>" and "<br />" give the name "br", while "<br/>" gives "br/". A break is handled
        // before the depth check and opens no style, so it works at any depth.
        if (name == "br" || name == "br/") {
            emit("\n");
            continue;
        }
        if (stack.size() > kMostDepth) continue;
        auto attrs = attributes(nameEnd == std::string::npos ? std::string() : body.substr(nameEnd));
        // This refers into the stack, so it must not be used after the push_back below, which may
        // move the entries.
        const Style& parent = stack.back();
        Style st{std::move(name), parent.font, parent.color, parent.link, parent.underline};
        if (st.tag == "font") {
            if (attrs.count("face") && attrs["face"].size() <= kMostFaceBytes) st.font.name = attrs["face"];
            if (attrs.count("size")) {
                double size = std::atof(attrs["size"].c_str());
                // atof gives 0 for text that is not a number, which leaves the parent's size in
                // place; "14px" reads as 14.
                if (size > 0) st.font.size = size;
            }
            if (auto c = attrs.count("color") ? parseColor(attrs["color"]) : std::nullopt) st.color = *c;
        } else if (st.tag == "a") {
            // A link tag without href gets an empty address, which linkAt() callers read as no
            // link.
            if (attrs["href"].size() <= kMostLinkBytes) st.link = std::make_shared<const std::string>(std::move(attrs["href"]));
            st.underline = true;
        } else if (st.tag == "u") {
            st.underline = true;
        } else if (st.tag == "b") {
            st.font.bold = true;
        }
        // Unknown tags are pushed too, with the inherited style, so that their closing tags find
        // their own entry.
        stack.push_back(std::move(st));
    }
    // Cleared after joining, so passages that differ only in underline remain separate runs.
    if (!hasDownline_)
        for (auto& r : out) r.underline = false;
    return out;
}

std::string RichTextLabel::visibleText() const {
    std::string out;
    for (const auto& r : runs()) out += r.text;
    return out;
}

// The delegate is held weakly, so its owner must keep it alive. Touches are enabled here because
// links are reported through touchesEnded().
void RichTextLabel::setDelegate(std::weak_ptr<RichTextLabelDelegate> d) {
    delegate_ = std::move(d);
    setUserInteractionEnabled(true);
}

std::string RichTextLabel::linkAt(ui::Point point) const {
    // Runs are laid out on one line from the left edge, as draw() does; a label of several
    // lines wraps them, character by character, at its width.
    if (numberOfLines() == 1) {
        // Only the horizontal position counts here. With runs 40 and 30 wide, x = 50 falls in the
        // second, which covers 40 up to but not including 70.
        double x = 0;
        for (const auto& r : runs()) {
            const double width = ui::TextMetrics::measure(r.text, r.font).width;
            if (point.x >= x && point.x < x + width) return r.link;
            x += width;
        }
        return {};
    }
    const double limit = bounds().width();
    double x = 0, y = 0;
    for (const auto& r : runs()) {
        const double lineHeight = ui::TextMetrics::measure("M", r.font).height;
        for (const auto& c : utf8Characters(r.text)) {
            const double width = ui::TextMetrics::measure(c, r.font).width;
            // With a limit of 100, a character 10 wide at x = 95 would end at 105 and moves to the
            // next line. The x > 0 test keeps a character wider than the label from leaving an
            // empty line before it.
            if (x > 0 && x + width > limit) {
                x = 0;
                y += lineHeight;
            }
            if (point.y >= y && point.y < y + lineHeight && point.x >= x && point.x < x + width) return r.link;
            x += width;
        }
    }
    return {};
}

// The locked handle keeps the delegate alive during the callback. Without a delegate or a touch
// the base class handles the event; otherwise only the first touch is looked up, and one outside a
// link does nothing.
void RichTextLabel::touchesEnded(const ui::Touches& touches) {
    auto d = delegate_.lock();
    if (!d || touches.empty()) return ui::Label::touchesEnded(touches);
    const std::string link = linkAt(touches.front().locationInView(this));
    if (!link.empty()) d->richTextLabelClickLink(*this, link);
}

void RichTextLabel::draw(ui::GraphicsContext& ctx, ui::Rect rect) {
    double x = rect.x();
    for (const auto& r : runs()) {
        ui::Size size = ui::TextMetrics::measure(r.text, r.font);
        ui::Rect box{x, rect.y(), size.width, rect.height()};
        ctx.drawText(r.text, box, r.font, r.color);
        if (r.underline) {
            ctx.setStrokeColor(r.color);
            ctx.setLineWidth(1);
            // The line sits half the font size below the middle: in a box 20 high starting at 0,
            // size 14 puts it at 10 + 7 = 17.
            ctx.moveTo({box.minX(), box.midY() + r.font.size / 2});
            ctx.lineTo({box.maxX(), box.midY() + r.font.size / 2});
            ctx.strokePath();
        }
        x += size.width;
    }
}
