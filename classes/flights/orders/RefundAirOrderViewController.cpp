/*
 * Lets a traveller tick the refundable tickets of an air order and asks for the refund fees before
 * moving on to the confirmation screen. The table has one cell per kind of content: the ticket
 * list, the confirm button and a link to the refund rules. Taps on ticket rows keep a list of
 * indices into the order's tickets; confirming turns that list into a string of order head ids and
 * sends it with the order number. When the fees arrive, they are handed to the confirmation screen
 * together with the same ids.
 */
#include "classes/flights/orders/RefundAirOrderViewController.h"

#include <algorithm>

#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/Url.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/flights/orders/AirOrderServiceDataCenter.h"
#include "classes/flights/orders/ConfirmRefundViewController.h"
#include "classes/web/CommonWebViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {
// The number completes the text key, so "03001" looks up
// "trip_flights_controller_normal_order_03001"; the Chinese wording goes along as the second
// argument.
std::string refundText(const char* number, const char* chinese) {
    return localized(std::string("trip_flights_controller_normal_order_") + number, chinese);
}
const ui::Color kRefundBorder{0.7843, 0.7804, 0.8, 1};
} // namespace

// An order without a ticket list yields a shared empty vector, so callers can loop or take the
// size without a check. It is static because a reference is returned and must outlive the call.
const std::vector<AirTicket>& RefundAirOrderViewController::tickets() const {
    static const std::vector<AirTicket> none;
    return airOrder_.tickets ? *airOrder_.tickets : none;
}

void RefundAirOrderViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    setTitle(refundText("03000", "申请退票"));
    myTableView_ = std::make_shared<ui::TableView>(ui::Rect(0, 0, 320, view()->frame().height()));
    myTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    myTableView_->setShowsVerticalScrollIndicator(false);
    myTableView_->setShowsHorizontalScrollIndicator(false);
    myTableView_->setBackgroundColor(ui::Color{0.94, 0.94, 0.96, 1});
    // From version 7 a near-zero header keeps an empty band from opening the list.
    if (ui::Device::systemVersionNumber() >= 7.0)
        myTableView_->setTableHeaderView(std::make_shared<ui::View>(ui::Rect(0, 0, 320, 0.01)));
    myTableView_->setDataSource(selfAs<RefundAirOrderViewController>());
    myTableView_->setDelegate(selfAs<RefundAirOrderViewController>());
    view()->addSubview(myTableView_);
    addCancalHttpArrWithURLString(AirOrderEngine::kRefundFeePath, std::nullopt);
}

void RefundAirOrderViewController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    // The view has its size under the navigation bar only once it is on the stack.
    myTableView_->setFrame({0, 0, 320, view()->bounds().height()});
}

// With a single row everywhere, the section number alone identifies a cell; the height, the cache
// and the builder all rely on this.
int RefundAirOrderViewController::numberOfRows(ui::TableView&, int) { return 1; }

double RefundAirOrderViewController::heightForRow(ui::TableView&, ui::IndexPath ip) {
    switch (ip.section) {
    // Must agree with the layout in buildCell: 30 for the caption and 50 for each ticket, so three
    // tickets give 180.
    case 0: return 50.0 * static_cast<double>(tickets().size()) + 30;
    case 1: return 38;
    default: return 20;
    }
}

std::shared_ptr<ui::TableViewCell> RefundAirOrderViewController::cellForRow(ui::TableView&, ui::IndexPath ip) {
    // Each section's cell is built once and kept. The ticked state lives in the buttons inside it,
    // so a rebuilt cell would show every ticket unticked while refundTicketArray_ still held the
    // earlier choices.
    auto& cell = cells_[ip.section];
    if (!cell) cell = buildCell(ip.section);
    return cell;
}

std::shared_ptr<ui::TableViewCell> RefundAirOrderViewController::buildCell(int section) {
    auto cell = std::make_shared<ui::TableViewCell>();
    cell->setBackgroundColor(ui::Color::clear());
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto& content = *cell->contentView();
    // The controller keeps the cells, and the cells keep their buttons and actions. A strong
    // pointer captured in an action would close that circle and the screen would never be
    // released.
    auto weak = std::weak_ptr(selfAs<RefundAirOrderViewController>());
    if (section == 0) {
        auto caption = std::make_shared<ui::Label>(ui::Rect(15, 0, 290, 30));
        caption->setText(refundText("03001", "请选择需要退票的机票"));
        caption->setFont(ui::Font::system(14));
        caption->setTextColor(ui::Color::white(0.27));
        content.addSubview(caption);
        // One point wider than the 320-point table on either side, which puts the left and right
        // borders out of sight and leaves only the top and bottom lines.
        auto box = std::make_shared<ui::View>(ui::Rect(-1, 30, 322, 50.0 * static_cast<double>(tickets().size())));
        box->setBackgroundColor(ui::Color::white(1));
        box->layer().setBorderWidth(1);
        box->layer().setBorderColor(kRefundBorder);
        content.addSubview(box);
        const std::string lang = InternationalUtil::userLanguage();
        // An empty language setting counts as simplified Chinese. Other languages get a wider
        // icon, 60 instead of 32, so the name moves from 55 to 85 to make room.
        const bool zhHans = lang.empty() || lang == "zh-Hans";
        for (std::size_t i = 0; i < tickets().size(); ++i) {
            const AirTicket& t = tickets()[i];
            const double y = 50.0 * static_cast<double>(i);
            // Only type 1 gets the outbound picture; any other value is drawn as the return leg.
            const bool outbound = t.ticketOrderType == 1;
            const std::string image = zhHans ? (outbound ? "go_tkt.png" : "back_tkt.png")
                                             : (outbound ? "commonOneWay.png" : "commonRoundtrip.png");
            auto icon = std::make_shared<ui::ImageView>(ui::Rect(15, y + 16, zhHans ? 32 : 60, 18));
            icon->setImage(ui::Image::named(image));
            box->addSubview(icon);
            auto name = std::make_shared<ui::Label>(ui::Rect(zhHans ? 55 : 85, y + 15, 150, 20));
            name->setText(t.displayFamilyName);
            name->setFont(ui::Font::system(14));
            box->addSubview(name);
            if (t.ticketCanRefund) {
                // Covers the whole row, so a tap anywhere on it toggles the ticket. The height of
                // 49 leaves the last point of the 50 to the separator.
                auto choose = std::make_shared<ui::Button>(ui::Rect(0, y, 322, 49));
                // The tag carries the ticket's index, which selectTicket reads back.
                choose->setTag(static_cast<int>(i));
                choose->setImage(ui::Image::named("Selectedend.png"), ui::StateSelected);
                choose->setAccessibilityLabel(t.displayFamilyName);
                choose->addAction(ui::TouchUpInside, [weak](ui::Control& c) {
                    if (auto s = weak.lock()) s->selectTicket(static_cast<ui::Button&>(c));
                });
                box->addSubview(choose);
            } else {
                // Without a button, a ticket that can't be refunded has no way into
                // refundTicketArray_.
                auto no = std::make_shared<ui::Label>(ui::Rect(200, y + 15, 105, 20));
                no->setText(refundText("03004", "不可退票"));
                no->setFont(ui::Font::system(12));
                no->setTextColor(ui::Color::gray());
                no->setTextAlignment(ui::TextAlignment::Right);
                box->addSubview(no);
            }
            auto separator = std::make_shared<ui::View>(ui::Rect(0, y + 49, 322, 1));
            separator->setBackgroundColor(kRefundBorder);
            box->addSubview(separator);
        }
    } else if (section == 1) {
        auto button = std::make_shared<ui::Button>(ui::Rect(15, 0, 290, 38));
        const std::string title = refundText("03005", "确 认");
        button->setTitle(title, ui::StateNormal);
        button->setTitleColor(ui::Color::white(1));
        button->titleLabel()->setFont(ui::Font::named("Arial-BoldMT", 18));
        button->setBackgroundImage(ui::Image::named("btnGreenBg.png"));
        button->layer().setCornerRadius(3);
        button->addAction(ui::TouchUpInside, [weak](ui::Control&) {
            if (auto s = weak.lock()) s->confirmRefund();
        });
        content.addSubview(button);
    } else {
        auto link = std::make_shared<ui::Button>(ui::Rect(15, 0, 150, 20));
        link->setTitle(refundText("03006", "了解退票规则"), ui::StateNormal);
        link->setTitleColor(ui::Color::blue());
        link->titleLabel()->setFont(ui::Font::system(12));
        link->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
        link->addAction(ui::TouchUpInside, [weak](ui::Control&) {
            if (auto s = weak.lock()) s->knowRefundRules();
        });
        content.addSubview(link);
    }
    return cell;
}

// Toggles one ticket, changing the button's tick and the index list together so that they agree.
// Indices are kept in the order of tapping: row 2 and then row 0 gives {2, 0}. The range check
// matters because chosenTicketsText later uses the stored indices unchecked.
void RefundAirOrderViewController::selectTicket(ui::Button& button) {
    const int index = button.tag();
    if (index < 0 || index >= static_cast<int>(tickets().size())) return;
    if (!button.isSelected()) {
        button.setSelected(true);
        refundTicketArray_.push_back(index);
    } else {
        button.setSelected(false);
        refundTicketArray_.erase(std::remove(refundTicketArray_.begin(), refundTicketArray_.end(), index),
                                 refundTicketArray_.end());
    }
}

// Puts a slash before each id and one at the end, so ids A and B become "/A/B/". A single empty id
// gives up the whole text rather than sending a partial list. An empty selection would give just
// "/", which confirmRefund rules out beforehand.
std::optional<std::string> RefundAirOrderViewController::chosenTicketsText() const {
    std::string text;
    for (int i : refundTicketArray_) {
        const std::string& id = tickets()[static_cast<std::size_t>(i)].orderHeadId;
        if (id.empty()) return std::nullopt;
        text += "/" + id;
    }
    return text + "/";
}

void RefundAirOrderViewController::confirmRefund() {
    if (refundTicketArray_.empty()) {
        Notify::showAlertDialog(std::weak_ptr<ui::AlertViewDelegate>(), refundText("03007", "请至少选择一张机票！"));
        return;
    }
    calcRetTktFee();
}

void RefundAirOrderViewController::calcRetTktFee() {
    const auto chosen = chosenTicketsText();
    if (!chosen) return;
    ProgressIndicator::showDialWithView(view());
    auto weak = std::weak_ptr(selfAs<RefundAirOrderViewController>());
    // The success callback carries its own copy of the ids, so the confirmation screen gets
    // exactly those the fees were requested for, even if the ticks change meanwhile.
    AirOrderServiceDataCenter::sharedInstance()->calcRetTktFee(
        *chosen, airOrder_.orderNo,
        [weak, chosen = *chosen](AirRefundOrder fees) {
            auto s = weak.lock();
            if (!s) return;
            // Comes before the check for being on top, so the indicator goes even when the answer
            // is then dropped because another screen has taken over.
            ProgressIndicator::hideDialWithView(s->view());
            if (!s->isOnTop()) return;
            auto confirm = std::make_shared<ConfirmRefundViewController>("ConfirmRefundViewController");
            confirm->setAirRefundOrder(std::move(fees));
            confirm->setOrderNo(s->airOrder_.orderNo);
            confirm->setOrderHeadIds(chosen);
            s->pushIfOnTop(confirm);
        },
        [weak](const std::string& text) {
            auto s = weak.lock();
            if (!s) return;
            ProgressIndicator::hideDialWithView(s->view());
            // An empty failure text ends the wait without an alert.
            if (!text.empty()) Notify::showAlertDialog({}, text);
        });
}

void RefundAirOrderViewController::knowRefundRules() {
    auto web = std::make_shared<CommonWebViewController>();
    web->setUrlString(Url::appendToMWebRootUrl("order/dishonourRulesMApp.jsp"));
    if (auto nav = navigationController()) nav->push(web, true);
}

// Going back does nothing unless this screen is on top, so a late tap can't run the base class's
// handling while another screen is showing.
void RefundAirOrderViewController::backPrePage(ui::View* sender) {
    if (isOnTop()) MyNavigationViewController::backPrePage(sender);
}
