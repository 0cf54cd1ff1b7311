#pragma once
// The card of one fare watch in the list: a white panel with a border and a shadow, which
// knows its watch and the list that shows it.
#include <memory>

#include "platform/ui/View.h"

class Bespeak;
class BespeakMainViewController;

class BespeakUIView : public ui::View {
public:
    using ui::View::View;
    std::string className() const override { return "BespeakUIView"; }

    std::shared_ptr<Bespeak> bespeak() const { return bespeak_; }
    void setBespeak(std::shared_ptr<Bespeak> b) { bespeak_ = std::move(b); }
    std::weak_ptr<BespeakMainViewController> masterView() const { return masterView_; }
    void setMasterView(std::weak_ptr<BespeakMainViewController> m) { masterView_ = std::move(m); }

private:
    std::shared_ptr<Bespeak> bespeak_;
    std::weak_ptr<BespeakMainViewController> masterView_;
};
