#pragma once
// The base of almost every screen: the navigation bar look and a back button that knows how to
// leave web pages and login screens; the requests the screen started, cancelled when it is
// closed by its back or home button; a Next/Done key over the number pad, moving through the
// inputs in a declared order and lifting the view so that the field being edited stays above
// the keyboard; no emoji in any text field; page-view analytics by class name; and the hook-up
// of the floating board. Subclasses call the base first in the life-cycle operations.
// An answer that comes late pushes, presents or alerts only while the screen that asked is still
// what the traveller sees (isOnTop): a reply released after they moved on does nothing.
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/common/Notify.h"
#include "classes/screens/CircleViewBoardDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

class MyNavigationViewController : public ui::ViewController,
                                   public ui::TextFieldDelegate,
                                   public CircleViewBoardDelegate {
public:
    using Params = std::map<std::string, std::string>;

    explicit MyNavigationViewController(std::string nibName = {});
    ~MyNavigationViewController() override;
    std::string className() const override { return "MyNavigationViewController"; }

    void viewWillAppear(bool animated) override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void centerViewClicked() override;

    // Requests: each entry {"URLString": path, "Params": fields or null}.
    void addCancalHttpArrWithURLString(const std::string& urlString, const std::optional<Params>& params);
    const std::vector<nlohmann::json>& cancalHttpArr() const { return cancalHttpArr_; }
    virtual void cancalHttp();
    virtual void cancelHttpForTabBarView();
    // The flight tab bar's request paths, cancelled when the user comes back from it.
    static const std::vector<std::string>& tabBarRequestPaths();

    // The top of its navigation stack; a tab counts while its tab bar is the top.
    bool isOnTop() const;
    // Each does nothing and answers false once the screen is no longer on top.
    bool pushIfOnTop(const std::shared_ptr<ui::ViewController>& screen, bool animated = true);
    bool presentIfOnTop(const std::shared_ptr<ui::ViewController>& screen, bool animated = true);
    bool alertIfOnTop(Notify::Delegate delegate, const std::optional<std::string>& message);
    bool alertIfOnTop(Notify::Delegate delegate, const std::optional<std::string>& title,
                      const std::optional<std::string>& message);

    virtual void backPrePage(ui::View* sender);
    // Back first asks the screen to step back inside its own pages (a web page's history).
    enum class PageBack { NotMine, SteppedBack, Leave };
    virtual PageBack stepBackInsidePage() { return PageBack::NotMine; }
    // When this screen lies just below the one a signed-in traveller backs out of, back skips
    // this many screens, this one included (the login screens); 0 for every other screen.
    virtual std::size_t screensSkippedWhenBackingOut() const { return 0; }
    virtual void hiddenKeyboard(ui::View* sender);
    virtual void toRootPage(ui::View* sender);

    // The view's frame origin plus those of every view up to the ancestor (excluded).
    static ui::Point getShowViewPoint(const ui::View& view, const ui::View* referTo);

    // Keyboard.
    virtual void keyboardWillShow(const foundation::Notification& n);
    virtual void keyboardWillHide(const foundation::Notification& n);
    virtual void keyboardWillHide();
    virtual void creatDoneBtn();
    virtual void keyBoardResign();
    virtual void refInputUIArray() {}
    virtual void nextInputViewEdit(const std::shared_ptr<ui::Control>& control);
    virtual std::shared_ptr<ui::Control> getNextInputUIControl(const std::shared_ptr<ui::Control>& control);
    bool isShowUIView(const ui::View* view);

    // Text field delegate.
    bool shouldBeginEditing(ui::TextField& field) override;
    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range, const std::string& replacement) override;
    bool shouldReturn(ui::TextField& field) override;

    // Layout values by system version.
    static double getScreenHeightS(); // 64 from version 7, else 0
    static double getScreenHeight();  // usable height: the screen, less the status bar before 7
    static double getHeigh();         // 20 from version 7, else 40

    std::shared_ptr<ui::TextField> activtyTextField() const { return activtyTextField_; }
    void setActivtyTextField(std::shared_ptr<ui::TextField> f) { activtyTextField_ = std::move(f); }
    std::vector<std::shared_ptr<ui::Control>>& inputUIArray() { return inputUIArray_; }
    std::shared_ptr<ui::Button> keyBoardDownBtn() const { return keyBoardDownBtn_; }
    ui::Rect keyboardBounds() const { return keyboardBounds_; }

protected:
    // Moves the view so that the active field stays above the keyboard.
    void liftViewForActiveField();
    void moveViewTo(double y);

private:
    std::vector<nlohmann::json> cancalHttpArr_;
    std::shared_ptr<ui::TextField> activtyTextField_;
    std::vector<std::shared_ptr<ui::Control>> inputUIArray_;
    std::shared_ptr<ui::Button> keyBoardDownBtn_;
    ui::Rect keyboardBounds_;
};
