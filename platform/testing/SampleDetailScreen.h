#pragma once
// The detail of one city of the sample screen.
#include <string>

#include "platform/ui/ViewController.h"

namespace ui::testing {

class SampleDetailScreen : public ViewController {
public:
    SampleDetailScreen(std::string city, std::string code) : city_(std::move(city)), code_(std::move(code)) {}
    std::string className() const override { return "SampleDetailScreen"; }
    void viewDidLoad() override;

private:
    std::string city_, code_;
};

} // namespace ui::testing
