#pragma once
// The quick-phrase menu: a grid of four columns and two rows of phrase buttons drawn for the
// frame it is given; a touch sends the button's phrase (looked up in the strings table at
// creation, so it follows the interface language) to the delegate.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

class MenuViewDelegate {
public:
    virtual ~MenuViewDelegate() = default;
    virtual void menuViewButtonClickedWithButtonTag(const std::string& phrase) = 0;
};

class MenuView : public ui::View {
public:
    static std::shared_ptr<MenuView> create(ui::Rect frame);
    explicit MenuView(ui::Rect frame);
    std::string className() const override { return "MenuView"; }

    void presentAllButton(ui::Rect frame);
    void setDelegate(std::weak_ptr<MenuViewDelegate> d) { delegate_ = std::move(d); }
    const std::vector<std::string>& allStringArray() const { return allStringArray_; }

private:
    std::vector<std::string> allStringArray_, allButtonImageArray_;
    std::weak_ptr<MenuViewDelegate> delegate_;
};
