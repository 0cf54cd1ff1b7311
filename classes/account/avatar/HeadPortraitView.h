#pragma once
// The avatar picker: a dimmed full-screen overlay with a panel that slides up from the bottom,
// showing the preset avatars in a grid of four columns (scrolling only when there are more than
// twelve), the selected one ringed in green with a check mark. With a selection the panel's
// button saves it ("确 定"); without one it closes the overlay ("取 消"). The panel is rebuilt
// on each selection. Created once by its screen and reused: hidden, shown, rebuilt.
// The grid's content is kContentHeight tall whatever the catalogue holds, so the items whose
// button would start below it can never be seen or touched: they get no button (a catalogue of
// many thousands costs the grid no more than one of twenty).
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "classes/account/avatar/UserImg.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

class HeadPortraitView : public ui::View {
public:
    static constexpr double kContentHeight = 300;
    // The most items the grid shows: those whose button starts within its content.
    static std::size_t reachableItems();

    explicit HeadPortraitView(ui::Rect frame = {});
    std::string className() const override { return "HeadPortraitView"; }

    const std::vector<std::shared_ptr<UserImg>>& ImageArr() const { return imageArr_; }
    void setImageArr(std::vector<std::shared_ptr<UserImg>> list) { imageArr_ = std::move(list); }
    // Selects the traveller's current avatar (the last item of that name) and rebuilds.
    void reloadData();
    void showView();
    void close();

    void clickImageBtn(int index);
    void drawImageBtnWithChangeNo(int index);
    void showButton();
    void saveImage();

    int ifSelected() const { return ifSelected_; }
    const std::string& nowUserImg() const { return nowUserImg_; }
    std::shared_ptr<ui::View> myView() const { return myView_; }
    std::shared_ptr<ui::ScrollView> scroll() const { return scroll_; }

    // Children join once the view itself is placed (the platform links them through its handle).
    void didMoveToSuperview() override;

private:
    std::shared_ptr<ui::Button> dimmer_;
    std::shared_ptr<ui::View> myView_;
    std::shared_ptr<ui::ScrollView> scroll_;
    std::vector<std::shared_ptr<UserImg>> imageArr_;
    std::string nowUserImg_;
    int ifSelected_ = -1;
    bool built_ = false;
};
