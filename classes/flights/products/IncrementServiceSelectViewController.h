#pragma once
// The purchase of value-added products for a paid air order; declared with what the order
// screens give it. The products feature builds it under the same name.
#include <string>

#include "classes/screens/MyNavigationViewController.h"

class IncrementServiceSelectViewController : public MyNavigationViewController {
public:
    using MyNavigationViewController::MyNavigationViewController;
    std::string className() const override { return "IncrementServiceSelectViewController"; }

    void setOrderNo(std::string v) { orderNo_ = std::move(v); }
    const std::string& orderNo() const { return orderNo_; }
    void setMoneyClassId(std::string v) { moneyClassId_ = std::move(v); }
    const std::string& moneyClassId() const { return moneyClassId_; }
    void setCovertMoneyClassId(int v) { covertMoneyClassId_ = v; }
    int covertMoneyClassId() const { return covertMoneyClassId_; }

private:
    std::string orderNo_;
    std::string moneyClassId_;
    int covertMoneyClassId_ = 0;
};
