#pragma once
// What the goods-description editor tells the form that opened it (optional: nothing by default).
#include <string>

class DeliveryObjectDescriptionViewControllerDelegate {
public:
    virtual ~DeliveryObjectDescriptionViewControllerDelegate() = default;
    virtual void descriptionDidFinishWrite(const std::string& /*text*/) {}
};
