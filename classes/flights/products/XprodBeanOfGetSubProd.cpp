#include "classes/flights/products/XprodBeanOfGetSubProd.h"

#include "platform/foundation/Values.h"

XprodBeanOfGetSubProd XprodBeanOfGetSubProd::initXprodBeanOfGetSubProdWithDic(const nlohmann::json& dic) {
    using foundation::values::field;
    using foundation::values::stringValue;
    XprodBeanOfGetSubProd bean;
    bean.subProdName = stringValue(field(dic, "subProdName"));
    bean.bookPriceDisplay = stringValue(field(dic, "bookPriceDisplay"));
    return bean;
}
