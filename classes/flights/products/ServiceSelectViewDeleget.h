#pragma once
// Hears the product chosen on a product page: its name (empty: nothing chosen), price and id.
#include <string>

class ServiceSelectViewDeleget {
public:
    virtual ~ServiceSelectViewDeleget() = default;
    virtual void setSelectButtonLabel(int tag, const std::string& name, const std::string& price,
                                      const std::string& prodId) = 0;
};
