#pragma once
// A row of the air order list: a card with the route, number, booking time, amount and status,
// and the note that unpaid products changed the amount due. The buy cell adds the offer of
// value-added products with its button.
#include <memory>
#include <string>

#include "classes/flights/orders/AirOrder.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class AirOrderListCell : public ui::TableViewCell {
public:
    static constexpr double kHeight = 120;

    // Views join a cell only once it is owned, so cells are made here.
    static std::shared_ptr<AirOrderListCell> create(std::string reuseIdentifier);
    explicit AirOrderListCell(std::string reuseIdentifier);
    std::string className() const override { return "AirOrderListCell"; }

    // The emphasis colour of the order screens.
    static ui::Color emphasis();
    void fill(const AirOrder& order);

    std::shared_ptr<ui::Label> titleLab, orderNoLab, dateLab, priceLab, statusLab;
    std::shared_ptr<ui::Label> dingdanhao, yudingshijian, dingdanjine, changeLab;
    std::shared_ptr<ui::View> bgView;

protected:
    virtual void build();
};

class AirOrderListCanBuyXpodCell : public AirOrderListCell {
public:
    static constexpr double kHeight = 148;

    static std::shared_ptr<AirOrderListCanBuyXpodCell> create(std::string reuseIdentifier);
    using AirOrderListCell::AirOrderListCell;
    std::string className() const override { return "AirOrderListCanBuyXpodCell"; }

    std::shared_ptr<ui::Label> canBuyXpodtip;
    std::shared_ptr<ui::ImageView> canBuyXpodtiplogo1, canBuyXpodtiplogo2, canBuyXpodtiplogo3, canBuyXpodtiplogo4;
    std::shared_ptr<ui::Button> buyXpodButton;

protected:
    void build() override;
};
