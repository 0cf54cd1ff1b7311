#pragma once
// Chooses the type of an identity document from the types of a route kind: the list the
// opener gives, else booking's cached list, else the host's. The type chosen so far carries a
// check mark; the tapped type goes back with the list shown, so the opener can give it again.
// Lists loaded here become the booking state's document types, always on the main thread.
#include <memory>
#include <optional>
#include <string>

#include "classes/passengers/CardType.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

// The message a picker shows in place of a list it could not load.
std::shared_ptr<ui::Label> pickerNothingFoundLabel(const std::string& text);

class CardTypeViewCallBackDelegate {
public:
    virtual ~CardTypeViewCallBackDelegate() = default;
    // "cardType": the tapped type; "cardTypeList": the list shown.
    virtual void callBack(const CardType& cardType, const CardType::List& cardTypeList) = 0;
};

class CardTypeSelectViewController : public MyNavigationViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
public:
    CardTypeSelectViewController() : MyNavigationViewController("CardTypeSelectViewController") {}
    std::string className() const override { return "CardTypeSelectViewController"; }

    void setCardTypeList(CardType::List list) { cardTypeList_ = std::move(list); }
    void setCallBackDelegate(std::weak_ptr<CardTypeViewCallBackDelegate> d) { callBackDelegate_ = std::move(d); }
    void setCardTypeRequestPragram(std::string p) { cardTypeRequestPragram_ = std::move(p); }
    void setCardType(std::optional<CardType> t) { cardType_ = std::move(t); }

    void viewDidLoad() override;

    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView&, ui::IndexPath) override { return 44; }
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

    int selectedRow() const { return selectedRow_; }
    const CardType::List& cardTypeList() const { return cardTypeList_; }
    std::shared_ptr<ui::TableView> dataTableView() const { return dataTableView_; }
    std::shared_ptr<ui::Label> haveNoCardLabel() const { return haveNoCardLabel_; }

private:
    void getCardType();
    void showList(const CardType::List& list);

    int selectedRow_ = -1;
    CardType::List cardTypeList_;
    std::weak_ptr<CardTypeViewCallBackDelegate> callBackDelegate_;
    std::string cardTypeRequestPragram_;
    std::optional<CardType> cardType_;
    std::shared_ptr<ui::TableView> dataTableView_;
    std::shared_ptr<ui::Label> haveNoCardLabel_;
};
