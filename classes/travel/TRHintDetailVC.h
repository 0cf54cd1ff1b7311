#pragma once
// One tip's page: its text, read-only, or "暂无旅行贴示内容" when the tip has none.
#include <optional>
#include <string>

#include "classes/screens/MyNavigationViewController.h"

class TRHintDetailVC : public MyNavigationViewController {
public:
    TRHintDetailVC() : MyNavigationViewController("TRHintDetailVC") {}
    std::string className() const override { return "TRHintDetailVC"; }
    void viewDidLoad() override;
    void setParams(std::optional<std::string> content) { params_ = std::move(content); }
    const std::optional<std::string>& params() const { return params_; }

private:
    std::optional<std::string> params_;
};
