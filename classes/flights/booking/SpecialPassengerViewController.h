#pragma once
// The elderly-passenger declaration, declared with what the fill-in screen hands it: the index
// of the passenger being declared. When done it posts "SubmitOrder", which submits the order on
// the fill-in screen below. The booking code builds the screen under the same name.
#include <string>

#include "classes/screens/MyNavigationViewController.h"

class SpecialPassengerViewController : public MyNavigationViewController {
public:
    SpecialPassengerViewController() : MyNavigationViewController("SpecialPassengerViewController") {}
    std::string className() const override { return "SpecialPassengerViewController"; }

    int currentIndex() const { return currentIndex_; }
    void setCurrentIndex(int i) { currentIndex_ = i; }

private:
    int currentIndex_ = 0;
};
