/*
 * Turns the live view tree into indented text, one line for each view that has something to tell.
 * render lays out the windows, writes a header for the top controller and passes the views to
 * renderInto, which recurses, skips what can't be seen, asks hasContent whether a view earns a
 * line and takes the words from describe. Keyboard, alert and toasts come from outside that walk
 * and follow at the end. escaped and quoted keep a text with line breaks on one line, which the
 * format depends on.
 */
#include "platform/testing/ScreenDump.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "platform/testing/Driver.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/MapView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

namespace ui::testing {

namespace {

std::string inQuotes(const std::string& s) { return ScreenDump::quoted(s); }

// The texts of the labels drawn inside a view, in reading order.
std::vector<std::string> innerTexts(View& v) {
    // The key is the top edge, then the left one: a label at y 10, x 50 comes before one at y 20,
    // x 0.
    std::vector<std::pair<std::pair<double, double>, std::string>> found;
    v.walk([&](View& sub) {
        if (&sub == &v) return true;
        if (sub.isHidden() || sub.alpha() < 0.01) return false;
        if (auto* label = dynamic_cast<Label*>(&sub); label && !label->visibleText().empty()) {
            Rect r = label->frameInWindow();
            found.push_back({{r.minY(), r.minX()}, label->visibleText()});
        }
        return true;
    });
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (auto& [at, text] : found) out.push_back(text);
    return out;
}

// A picture, named or not (one taken with the camera has no name).
bool showsPicture(ImageView& v) { return v.image() || !v.imageName().empty() || !v.animationImages().empty(); }

// Where the view lies on the screen: a picture has no text to be named by, so a finger finds it
// by its place ("tapat X,Y").
std::string placeOnScreen(View& v) {
    Rect r = v.frameInWindow();
    // frameInWindow counts from the window's own corner, so the window's origin is added: a view
    // at y 100 in a window at y 20 is written with y 120.
    if (auto w = v.window()) r.origin = {r.x() + w->frame().x(), r.y() + w->frame().y()};
    return "frame=" + r.toString();
}

// Worth a line of its own: text, a picture, a control or a list.
bool hasContent(View& v) {
    if (!v.visibleText().empty() || !v.accessibilityIdentifier().empty() || v.accessibilitySelected()) return true;
    if (dynamic_cast<NavigationBar*>(&v)) return true;
    if (dynamic_cast<Control*>(&v) || dynamic_cast<ScrollView*>(&v) || dynamic_cast<TableViewCell*>(&v) ||
        dynamic_cast<WebView*>(&v) || dynamic_cast<MapView*>(&v) || dynamic_cast<PickerView*>(&v) ||
        dynamic_cast<ActivityIndicatorView*>(&v) || dynamic_cast<SearchBar*>(&v))
        return true;
    // An image view with nothing to show gets no line here, and its children take its place at the
    // same depth.
    if (auto* iv = dynamic_cast<ImageView*>(&v)) return showsPicture(*iv);
    return false;
}

// A check button is a titled button drawn with a ticked or an empty box: its picture is its state.
std::optional<bool> checkState(Button& b) {
    if (b.currentTitle().empty()) return std::nullopt;
    auto img = b.currentImage();
    if (!img) return std::nullopt;
    if (img->name() == "selected.png") return true;
    if (img->name() == "unselected.png") return false;
    return std::nullopt;
}

// Children a person does not see apart from their parent.
bool describesChildren(View& v) {
    // describe alone speaks for these, as renderInto doesn't enter their subviews; a class added
    // here needs its text covered there, or it is lost from the dump.
    return dynamic_cast<Button*>(&v) || dynamic_cast<TextField*>(&v) || dynamic_cast<SearchBar*>(&v) ||
           dynamic_cast<SegmentedControl*>(&v);
}

bool onScreen(View& v) {
    // The comparisons below are strict, so a view that only touches an edge, such as one starting
    // at x 320 on a screen 320 wide, is off the screen.
    Rect r = v.frameInWindow();
    if (r.width() <= 0 && r.height() <= 0) return true; // zero-sized holders still show children
    Rect screen = Screen::bounds();
    return r.maxX() > screen.minX() && r.minX() < screen.maxX() && r.maxY() > screen.minY() && r.minY() < screen.maxY();
}

// Appends the view's line, if it earns one, then those of its subviews. A hidden, nearly
// transparent or off-screen view ends the branch: nothing below it is looked at.
void renderInto(View& v, int depth, const ScreenDump::Options& o, std::string& out) {
    if (v.isHidden() || v.alpha() < 0.01) return;
    if (!onScreen(v) && !dynamic_cast<Window*>(&v)) return;
    // Pending layout is done before the frame and the subviews are read for the dump.
    v.layoutIfNeeded();
    std::string mine;
    // Depth grows only below a view with a line, so plain containers leave no gap: a label in a
    // plain view in a cell at depth 1 is written at depth 2, four spaces in.
    int childDepth = depth;
    if (hasContent(v)) {
        mine = std::string(static_cast<std::size_t>(depth) * 2, ' ') + ScreenDump::describe(v);
        if (o.frames) mine += " " + v.frameInWindow().toString();
        else if (auto* iv = dynamic_cast<ImageView*>(&v); iv && showsPicture(*iv)) mine += " " + placeOnScreen(v);
        mine += "\n";
        childDepth = depth + 1;
    }
    std::string children;
    if (!describesChildren(v)) {
        // The reordering works on a copy, so the view's own stacking order stays as it was.
        auto subs = v.subviews();
        // Read from the top: the navigation bar first, a table's rows and headers by position.
        std::stable_partition(subs.begin(), subs.end(),
                              [](const auto& s) { return dynamic_cast<NavigationBar*>(s.get()) != nullptr; });
        if (dynamic_cast<TableView*>(&v))
            std::stable_sort(subs.begin(), subs.end(),
                             [](const auto& a, const auto& b) { return a->frame().y() < b->frame().y(); });
        auto* bar = dynamic_cast<NavigationBar*>(&v);
        for (auto& s : subs) {
            if (bar && s == bar->titleLabel()) continue; // shown on the bar's own line
            renderInto(*s, childDepth, o, children);
        }
    }
    out += mine + children;
}

void renderAlert(Alert& a, std::string& out) {
    bool sheet = dynamic_cast<ActionSheet*>(&a) != nullptr;
    out += sheet ? "sheet" : "alert";
    if (!a.title().empty()) out += " " + inQuotes(a.title());
    if (!a.message().empty()) out += " " + inQuotes(a.message());
    out += "\n";
    if (auto* av = dynamic_cast<AlertView*>(&a)) {
        // Two is enough, as the login and password style makes two fields and no style makes more;
        // textFieldAtIndex gives nullptr where there is none.
        for (int i = 0; i < 2; ++i)
            if (auto f = av->textFieldAtIndex(i)) out += "  field " + std::to_string(i) + " " + inQuotes(f->displayText()) + "\n";
    }
    for (int i = 0; i < a.numberOfButtons(); ++i) {
        out += "  [" + std::to_string(i) + "] " + ScreenDump::escaped(a.buttonTitleAtIndex(i));
        // An index left at -1 matches no button, so the mark appears only for one that was set.
        if (i == a.cancelButtonIndex()) out += " (cancel)";
        if (auto* s = dynamic_cast<ActionSheet*>(&a); s && i == s->destructiveButtonIndex()) out += " (destructive)";
        out += "\n";
    }
}

} // namespace

std::string ScreenDump::escaped(const std::string& s) {
    // Control characters would move a terminal's cursor or change its state: each is written
    // as its escape, the C1 ones (two bytes in UTF-8) too.
    static const char* const kHex = "0123456789abcdef";
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        unsigned code = c;
        if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(s[i + 1]) <= 0x9F)
            code = static_cast<unsigned char>(s[++i]);
        else if (c >= 0x20 && c != 0x7F) {
            out += s[i];
            continue;
        }
        switch (code) {
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default:
            out += code < 0x80 ? "\\x" : "\\u00";
            out += kHex[code >> 4];
            out += kHex[code & 0xF];
        }
    }
    return out;
}

std::string ScreenDump::quoted(const std::string& s) {
    std::string out = "\"";
    // Quotes are handled after escaped, which leaves them alone, so the backslash added here isn't
    // processed again.
    for (char c : escaped(s)) {
        if (c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Builds the line from left to right: class name, what this kind of view holds, marks for its
// state, identifier, tag. The first chain takes a single branch by type; the tests after it are
// independent, so one view can pass several.
std::string ScreenDump::describe(View& v) {
    std::string line = v.className();
    if (auto* f = dynamic_cast<TextField*>(&v)) {
        line += " " + inQuotes(f->displayText());
        if (!f->placeholder().empty()) line += " placeholder=" + inQuotes(f->placeholder());
        if (f->isEditing()) line += " [editing]";
        if (!f->isEnabled()) line += " [disabled]";
    } else if (auto* sb = dynamic_cast<SearchBar*>(&v)) {
        line += " " + inQuotes(sb->text());
        if (!sb->placeholder().empty()) line += " placeholder=" + inQuotes(sb->placeholder());
    } else if (auto* t = dynamic_cast<TableView*>(&v)) {
        int sections = t->numberOfSections();
        int rows = 0;
        // Summed over the sections: 2, 0 and 5 rows give rows=7.
        for (int s = 0; s < sections; ++s) rows += t->numberOfRowsInSection(s);
        line += " sections=" + std::to_string(sections) + " rows=" + std::to_string(rows);
        auto idx = t->sectionIndexTitles();
        if (!idx.empty()) {
            line += " index=";
            for (auto& i : idx) line += i;
        }
    } else if (auto* w = dynamic_cast<WebView*>(&v)) {
        line += " " + inQuotes(w->currentURL());
        if (!w->pageTitle().empty()) line += " title=" + inQuotes(w->pageTitle());
        if (!w->visibleText().empty()) line += " text=" + inQuotes(w->visibleText());
        if (w->isLoading()) line += " [loading]";
    } else if (auto* sw = dynamic_cast<Switch*>(&v)) {
        line += sw->isOn() ? " [on]" : " [off]";
    } else if (auto* m = dynamic_cast<MapView*>(&v)) {
        line += " annotations=" + std::to_string(m->annotations().size());
    } else if (auto* bar = dynamic_cast<NavigationBar*>(&v)) {
        if (!bar->titleText().empty()) line += " title=" + inQuotes(bar->titleText());
    } else if (dynamic_cast<TableViewCell*>(&v)) {
        // The cell's labels follow as its children.
    } else {
        std::string text = v.visibleText();
        if (!text.empty()) line += " " + inQuotes(text);
    }
    if (auto* iv = dynamic_cast<ImageView*>(&v); iv && !iv->imageName().empty()) line += " image=" + escaped(iv->imageName());
    if (auto* b = dynamic_cast<Button*>(&v)) {
        // A button without a title says what it is through its accessibility label, else through
        // the labels drawn inside it (any of them takes a tap).
        if (b->currentTitle().empty()) {
            if (!b->accessibilityLabel().empty()) line += " " + inQuotes(b->accessibilityLabel());
            else
                for (auto& text : innerTexts(*b)) line += " " + inQuotes(text);
            if (auto img = b->currentImage(); img && !img->name().empty()) line += " image=" + escaped(img->name());
            else if (auto bg = b->currentBackgroundImage(); bg && !bg->name().empty())
                line += " background=" + escaped(bg->name());
        }
        // checkState gives nothing without a title, so this mark and the picture names above don't
        // meet on one line.
        if (auto on = checkState(*b)) line += *on ? " [on]" : " [off]";
    }
    // A text field is left out because its branch above has already written the mark.
    if (auto* c = dynamic_cast<Control*>(&v); c && !c->isEnabled() && !dynamic_cast<TextField*>(&v)) line += " [disabled]";
    if (v.accessibilitySelected()) line += " [selected]";
    if (auto* cell = dynamic_cast<TableViewCell*>(&v); cell && cell->accessoryType() == TableViewCellAccessoryType::Checkmark)
        line += " [checked]";
    if (auto* a = dynamic_cast<ActivityIndicatorView*>(&v); a && a->isAnimating()) line += " [spinning]";
    if (!v.accessibilityIdentifier().empty()) line += " #" + escaped(v.accessibilityIdentifier());
    if (v.tag() != 0) line += " tag=" + std::to_string(v.tag());
    return line;
}

// Starts at depth 0 and gives an empty string for a view that is hidden, nearly transparent or off
// the screen.
std::string ScreenDump::renderView(View& view, const Options& options) {
    std::string out;
    renderInto(view, 0, options, out);
    return out;
}

std::string ScreenDump::render(const Options& options) {
    auto& app = Application::shared();
    app.layoutAllWindows();
    std::string out;
    Driver d;
    auto window = d.window();
    if (!window) return "screen: (no window)\n";
    auto top = d.topViewController();
    out += "screen:";
    if (top) {
        out += " " + top->className();
        // The navigation item's title wins; the controller's own fills in when that is empty.
        std::string title = top->navigationItem().title().empty() ? top->title() : top->navigationItem().title();
        if (!title.empty()) out += " " + inQuotes(title);
    }
    out += "\n";
    // From the top screen's view up through what lies over it in the window.
    auto presented = window->topPresentedController();
    const auto& subs = window->subviews();
    // Subviews before the presented view lie beneath it and are left out: with it at index 2 of 4,
    // indices 2 and 3 are written. If it isn't loaded or isn't a direct subview, from stays 0 and
    // the whole list is used.
    std::size_t from = 0;
    if (presented && presented->isViewLoaded()) {
        auto it = std::find(subs.begin(), subs.end(), presented->view());
        if (it != subs.end()) from = static_cast<std::size_t>(it - subs.begin());
    }
    // The pointers are copied, so the loop stays valid if layout inside renderInto changes the
    // window's subviews.
    auto list = std::vector<std::shared_ptr<View>>(subs.begin() + static_cast<long>(std::min(from, subs.size())), subs.end());
    for (auto& v : list) renderInto(*v, 1, options, out);
    for (auto& w : app.windows()) {
        if (w == window || w->isHidden() || w->subviews().empty()) continue;
        // Gathered first, so that a window with nothing visible in it doesn't leave a bare class
        // name behind.
        std::string inner;
        for (auto& v : w->subviews()) renderInto(*v, 2, options, inner);
        if (!inner.empty()) out += "  " + w->className() + "\n" + inner;
    }
    if (Keyboard::isVisible()) out += "keyboard: up\n";
    if (auto a = app.visibleAlert()) renderAlert(*a, out);
    for (auto& t : app.visibleToasts()) out += "toast " + inQuotes(t) + "\n";
    return out;
}

} // namespace ui::testing
