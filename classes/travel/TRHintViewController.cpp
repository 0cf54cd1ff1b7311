/*
 * Loads the list of tips when the view loads and shows it in a table that stays hidden until the
 * list has arrived. Rows are drawn from arrayData_, and selecting one asks the network service for
 * that tip's text and pushes a detail page with it. The progress indicator is raised before each
 * request and taken down in both of its callbacks. Those callbacks are tied to the screen through
 * a weak pointer, so a pending request does not have to keep the screen alive.
 */
#include "classes/travel/TRHintViewController.h"

#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/travel/TRHintDetailVC.h"
#include "classes/travel/TRNetService.h"
#include "classes/travel/TRNetwork.h"
#include "classes/travel/TRScreenKit.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"

TRHintViewController::TRHintViewController() : MyNavigationViewController("TRHintViewController") {}

void TRHintViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    const auto screen = ui::Screen::bounds();
    customTableView = std::make_shared<ui::TableView>(ui::Rect(0, 0, screen.width(), screen.height() - 64));
    customTableView->setHidden(true);
    customTableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    customTableView->setDataSource(selfAs<TRHintViewController>());
    customTableView->setDelegate(selfAs<TRHintViewController>());
    view()->addSubview(customTableView);
    setTitle(localized("trip_Travel_TRHintViewController_05001", "旅行贴士"));

    // The indicator goes up before the request is made, so that a callback finds it shown however
    // soon it runs.
    ProgressIndicator::showDialWithView(view());
    std::weak_ptr<TRHintViewController> weak = selfAs<TRHintViewController>();
    TRNetService::getTravelPromptList(
        std::string(),
        ifAlive(weak,
                [](TRHintViewController& self, const std::vector<TRHintArg>& list) {
                    ProgressIndicator::hideDialWithView(self.view());
                    self.arrayData_ = list;
                    // The table is revealed only here; after a failure it stays hidden and
                    // showLable puts the message on the bare view.
                    self.customTableView->setHidden(false);
                    self.customTableView->reloadData();
                }),
        ifAlive(weak, [](TRHintViewController& self, const std::string& error) {
            ProgressIndicator::hideDialWithView(self.view());
            self.showLable(error);
        }));
    // The content path is registered here too, although its request is made later, from
    // didSelectRow.
    addCancalHttpArrWithURLString(TRNetwork::kListPath, std::nullopt);
    addCancalHttpArrWithURLString(TRNetwork::kContentPath, std::nullopt);
}

void TRHintViewController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    std::weak_ptr<TRHintViewController> weak = selfAs<TRHintViewController>();
    // This redraws the rows already held and fetches nothing. It can run before the list has
    // arrived, in which case arrayData_ is empty and the table has no rows.
    ui::Animation::schedule(kReloadDelay, [weak] {
        if (auto self = weak.lock(); self && self->customTableView) self->customTableView->reloadData();
    });
}

void TRHintViewController::showLable(const std::string& text) {
    // An earlier message is taken off first, or two labels would lie over each other at the same
    // place.
    if (tipLable) tipLable->removeFromSuperview();
    tipLable = std::make_shared<ui::Label>();
    tipLable->setFont(ui::Font::system(14));
    tipLable->setTextAlignment(ui::TextAlignment::Center);
    tipLable->setNumberOfLines(0);
    tipLable->setText(text);
    // The height follows the text measured at the label's width of 200 points and is capped at
    // 20000, so a long message gets room for several lines.
    const auto size = ui::TextMetrics::measure(text, tipLable->font(), 200, 0);
    tipLable->setFrame(ui::Rect(60, 100, 200, std::min(size.height, 20000.0)));
    view()->addSubview(tipLable);
}

int TRHintViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(arrayData_.size()); }

std::shared_ptr<ui::TableViewCell> TRHintViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    // A new cell is built for each call and none is reused, so the subviews added below never pile
    // up on an old cell.
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "cell");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Gray);
    const auto width = t.frame().width();
    auto background = std::make_shared<ui::View>(ui::Rect(0, 0, width, 44));
    // Rows 0, 2 and 4 are white, rows 1, 3 and 5 light grey.
    background->setBackgroundColor(ip.row % 2 == 1 ? ui::Color::rgb(245, 245, 245) : ui::Color::white());
    cell->contentView()->addSubview(background);
    auto name = std::make_shared<ui::Label>(ui::Rect(10, 13, 260, 18));
    name->setFont(ui::Font::system(14));
    name->setBackgroundColor(ui::Color::clear());
    name->setText(arrayData_[ip.row].tipName());
    cell->contentView()->addSubview(name);
    auto arrow = std::make_shared<ui::ImageView>(ui::Image::named("tr_order_detail.png"));
    arrow->setFrame(ui::Rect(ui::Screen::bounds().width() - 30, 12, 10, 20));
    cell->contentView()->addSubview(arrow);
    return cell;
}

void TRHintViewController::didSelectRow(ui::TableView&, ui::IndexPath ip) {
    // The row is checked against the present list, since it is used as an index into arrayData_
    // below.
    if (ip.row < 0 || ip.row >= static_cast<int>(arrayData_.size())) return;
    ProgressIndicator::showDialWithView(view());
    std::weak_ptr<TRHintViewController> weak = selfAs<TRHintViewController>();
    TRNetService::getTravelPromptContent(
        arrayData_[ip.row].tipId(),
        ifAlive(weak,
                [](TRHintViewController& self, const std::optional<std::string>& content) {
                    ProgressIndicator::hideDialWithView(self.view());
                    auto page = std::make_shared<TRHintDetailVC>();
                    page->setParams(content);
                    self.pushIfOnTop(page);
                }),
        ifAlive(weak, [](TRHintViewController& self, const std::string& error) {
            Notify::showAlertDialog({}, error);
            ProgressIndicator::hideDialWithView(self.view());
        }));
}
