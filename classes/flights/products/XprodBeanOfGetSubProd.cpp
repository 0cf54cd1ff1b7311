#include "classes/flights/products/XprodBeanOfGetSubProd.h"

#include "classes/flights/orders/OrderFields.h"

XprodBeanOfGetSubProd XprodBeanOfGetSubProd::initXprodBeanOfGetSubProdWithDic(const nlohmann::json& dic) {
    XprodBeanOfGetSubProd bean;
    bean.subProdName = orderfields::text(dic, "subProdName");
    bean.bookPriceDisplay = orderfields::text(dic, "bookPriceDisplay");
    bean.subProdId = orderfields::text(dic, "subProdId");
    bean.subProdTypeId = orderfields::text(dic, "subProdTypeId");
    return bean;
}
