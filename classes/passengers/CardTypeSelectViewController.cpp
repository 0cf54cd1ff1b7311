/*
 * Lets the user pick a document type and hands the choice to a delegate. If a list is already set
 * when the view loads, it is shown at once with the current type ticked; otherwise getCardType()
 * tries booking's cache and then the network. Lists found on the way are also stored as the
 * booking state's types, where CardType's lookup by id searches first. A tap reports the type and
 * closes the screen.
 */
#include "classes/passengers/CardTypeSelectViewController.h"

#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/common/controls/TableViewSeparatorColorView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"

namespace {
constexpr int kCardTypeSelectLineTag = 41;
constexpr int kCardTypeSelectCheckTag = 42;
} // namespace

// The label starts hidden and belongs to no view; the caller adds it and unhides it when a search
// fails.
std::shared_ptr<ui::Label> pickerNothingFoundLabel(const std::string& text) {
    auto label = std::make_shared<ui::Label>(ui::Rect(60, 80, 200, 40));
    label->setHidden(true);
    label->setText(text);
    label->setNumberOfLines(0);
    label->setLineBreakMode(ui::LineBreakMode::CharWrap);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::system(16));
    label->setTextColor(ui::Color::rgb(68, 68, 68));
    return label;
}

void CardTypeSelectViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    setTitle(localized("trip_flights_controller_normal_order_CardTypeSelectVC_01000", "证件类型"));
    addCancalHttpArrWithURLString("tovane3g/wl/tnew/queryCardType.wl?", std::nullopt);
    auto self = selfAs<CardTypeSelectViewController>();
    dataTableView_ = std::make_shared<ui::TableView>(view()->bounds());
    dataTableView_->setSeparatorColor(ui::Color::clear());
    dataTableView_->setDataSource(self);
    dataTableView_->setDelegate(self);
    view()->addSubview(dataTableView_);
    haveNoCardLabel_ = pickerNothingFoundLabel(
        localized("trip_flights_controller_normal_order_BirthdayAddVC_01004", "没有查询到证件类型信息"));
    view()->addSubview(haveNoCardLabel_);
    if (!cardTypeList_.empty()) {
        // The loop stops at the first match and leaves a row that is already chosen alone. With
        // ids 1, 4, 7 and a current type of id 4, selectedRow_ becomes 1; without a match it keeps
        // its value.
        for (std::size_t i = 0; i < cardTypeList_.size() && selectedRow_ < 0; ++i)
            if (cardType_ && cardTypeList_[i].cardTypeId == cardType_->cardTypeId) selectedRow_ = static_cast<int>(i);
    } else {
        selectedRow_ = -1;
        // Shown before getCardType(), which may hide it again within the same call when the cache
        // has an answer.
        ProgressIndicator::showDialWithView(view());
        getCardType();
    }
}

// Replaces the list before the reload, since the row count and the cells are read from it.
void CardTypeSelectViewController::showList(const CardType::List& list) {
    cardTypeList_ = list;
    dataTableView_->reloadData();
}

void CardTypeSelectViewController::getCardType() {
    const auto sources = CardType::bookingSources();
    const auto picker = CardType::pickerSources();
    auto cached = sources.localCardTypes ? sources.localCardTypes(cardTypeRequestPragram_) : std::nullopt;
    // An empty cached list counts as a miss and leads on to the network request.
    if (cached && !cached->empty()) {
        if (picker.setBookingList) picker.setBookingList(*cached);
        ProgressIndicator::hideDialWithView(view());
        haveNoCardLabel_->setHidden(true);
        dataTableView_->setHidden(false);
        return showList(*cached);
    }
    // Shared by the two ways to fail, no network source and a failed reply: the notice takes the
    // place of the table.
    auto failed = [](CardTypeSelectViewController& me) {
        ProgressIndicator::hideDialWithView(me.view());
        me.haveNoCardLabel_->setHidden(false);
        me.dataTableView_->setHidden(true);
    };
    if (!picker.networkCardTypes) return failed(*this);
    picker.networkCardTypes(
        cardTypeRequestPragram_,
        ifAlive(selfAs<CardTypeSelectViewController>(), [failed](CardTypeSelectViewController& me, Result<CardType::List> r) {
            if (!r) return failed(me);
            // The sources are read again at reply time, as they may have been replaced since the
            // request. An empty reply is not stored, so it cannot wipe the types that booking
            // holds.
            if (auto keep = CardType::pickerSources().setBookingList; keep && !r->empty()) keep(*r);
            ProgressIndicator::hideDialWithView(me.view());
            const auto now = CardType::bookingSources();
            auto held = now.bookingList ? now.bookingList() : std::nullopt;
            // Booking's own list goes first, the reply second. If the reply is empty but booking
            // holds 3 types, those 3 are shown.
            if (held && !held->empty()) me.showList(*held);
            else if (!r->empty()) me.showList(*r);
        }));
}

int CardTypeSelectViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(cardTypeList_.size()); }

std::shared_ptr<ui::TableViewCell> CardTypeSelectViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    auto cell = t.dequeueReusableCell("Cell");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "Cell");
    cell->textLabel()->setFont(ui::Font::system(16));
    // Unlike didSelectRow(), this does not check the row first: at() throws for one outside the
    // list. A type without a name gets a blank row.
    cell->textLabel()->setText(cardTypeList_.at(static_cast<std::size_t>(ip.row)).cardTypeName.value_or(""));
    // A reused cell still has the line and tick of its former row; without this removal they would
    // pile up and an old tick could show on the wrong row.
    for (int tag : {kCardTypeSelectLineTag, kCardTypeSelectCheckTag})
        if (auto old = cell->viewWithTag(tag)) old->removeFromSuperview();
    // The last row's line runs the full width, the others start at 15: in a table 320 wide they
    // are 305 long.
    const bool last = ip.row + 1 == static_cast<int>(cardTypeList_.size());
    const double width = t.bounds().size.width;
    auto line = TableViewSeparatorColorView::setTableViewSeparatorColor(
        last ? ui::Rect(0, 43, width, 1) : ui::Rect(15, 43, width - 15, 1));
    line->setTag(kCardTypeSelectLineTag);
    cell->addSubview(line);
    auto check = std::make_shared<ui::ImageView>(ui::Rect(294, 18, 17, 13));
    check->setImage(ui::Image::named("Selectedend.png"));
    check->setTag(kCardTypeSelectCheckTag);
    // Rows start at 0, so -1 stands for no choice and leaves every tick hidden.
    check->setHidden(!(selectedRow_ != -1 && selectedRow_ == ip.row));
    cell->addSubview(check);
    return cell;
}

void CardTypeSelectViewController::didSelectRow(ui::TableView&, ui::IndexPath ip) {
    if (ip.row < 0 || static_cast<std::size_t>(ip.row) >= cardTypeList_.size()) return;
    // The delegate is held weakly and told before the pop, with the chosen type and the whole
    // list. If it is gone, the screen still closes.
    if (auto d = callBackDelegate_.lock()) d->callBack(cardTypeList_[static_cast<std::size_t>(ip.row)], cardTypeList_);
    if (auto nav = navigationController()) nav->pop(true);
}
