/*
 * Shows one application's waybill as a sectioned table with a return button under it. On load
 * initData() turns the details into ordered section titles and, under each title, rows of string
 * pairs, which the table callbacks then read. Each section is framed by a heading row and two
 * padding rows, so numberOfRows(), displayRow() and heightForRow() must agree on the same offset.
 * A row's pairs also decide its cell class and how wide its value may be. Without details the
 * table falls back to a single placeholder row.
 */
#include "classes/express/ExpressesDetailViewController.h"

#include <algorithm>

#include "classes/account/User.h"
#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/StringUtil.h"
#include "classes/express/CredentialListViewController.h"
#include "classes/express/ExpressFailCell.h"
#include "platform/ui/NavigationController.h"

namespace {
constexpr double kHeadHeight = 46;
constexpr double kPadHeight = 8;
constexpr double kLineHeight = 14;
constexpr int kHeadLabelTag = 61;
constexpr int kTopLineTag = 62;
constexpr int kBottomLineTag = 63;
const ui::Font kValueFont = ui::Font::named("Arial", 14);

// Tells whether a row gets the cell with the reason button: it must be a status row, have status
// id 2 and carry a reason. A missing key reads as empty, so plain rows, which hold no status keys,
// give false.
bool expressFailedWithReason(const ExpressesDetailViewController::Row& row) {
    auto at = [&row](const char* k) {
        auto it = row.find(k);
        return it == row.end() ? std::string() : it->second;
    };
    return at("IsStatus") == "Y" && at("StatusId") == "2" && !at("StatusReason").empty();
}

// The waybill names the document type as the form offered it; a code outside that list shows as sent.
std::string credentialName(const std::string& code) {
    for (const auto& c : CredentialListViewController::credentials())
        if (c.at("CredentialValue") == code) return c.at("CredentialName");
    return code;
}
} // namespace

ExpressesDetailViewController::ExpressesDetailViewController(std::string nibName)
    : MyNavigationViewController(std::move(nibName)) {}

// The rows are built before the table gets its data source, and the table must exist before
// addFooterView(), which reads its width.
void ExpressesDetailViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    view()->setExclusiveTouch(true);
    initData();
    setTitle(localized("trip_expressdelivery_controller_030001", "运单详情"));
    auto self = selfAs<ExpressesDetailViewController>();
    const double top = getScreenHeightS();
    activeTableView_ = std::make_shared<ui::TableView>(
        ui::Rect(0, top, view()->bounds().width(), view()->bounds().height() - top));
    activeTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    activeTableView_->setDataSource(self);
    activeTableView_->setDelegate(self);
    view()->addSubview(activeTableView_);
    addFooterView();
    activeTableView_->reloadData();
}

// Starts from empty containers, so calling it again does not double the sections. With no details
// it stops there, and the empty title list is what brings up the placeholder.
void ExpressesDetailViewController::initData() {
    keysArray_.clear();
    expressDetailsDict_.clear();
    if (!curExpressDetails_) return;
    const ExpressDetails& d = *curExpressDetails_;
    auto section = [this](const std::string& title, std::vector<Row> rows) {
        // The title is both heading and lookup key, so titles must differ within a waybill: a
        // repeated one would be listed twice but replace the earlier rows.
        keysArray_.push_back(title);
        expressDetailsDict_[title] = std::move(rows);
    };
    auto row = [](const std::string& name, const std::string& value) { return Row{{"FieldName", name}, {"FieldValue", value}}; };
    std::vector<Row> waybill = {
        row(localized("trip_expressdelivery_controller_030006", "运单号"), curExpress_ ? curExpress_->expressNo : ""),
        row(localized("trip_expressdelivery_controller_030004", "申请时间"), d.orderExpressDate),
        row(localized("trip_expressdelivery_controller_030005", "申请人"), User::sharedInstance()->realName())};
    // Status rows follow the three fixed ones, with the date as caption. The extra keys mark them
    // for the choice of width and cell.
    for (const auto& s : d.statusRecordList)
        waybill.push_back({{"FieldName", s.statusDate}, {"FieldValue", s.status}, {"IsStatus", "Y"},
                           {"StatusId", s.statusId}, {"StatusReason", s.reason}});
    section(localized("trip_expressdelivery_controller_030003", "运单信息"), std::move(waybill));
    section(localized("trip_expressdelivery_controller_010010", "物品信息"),
            {row(localized("trip_expressdelivery_controller_010011", "物品名称"), d.goodsName),
             row(localized("trip_expressdelivery_controller_010013", "预计重量"),
                 d.estimateWeight + " " + localized("trip_expressdelivery_controller_010014", "公斤")),
             row(localized("trip_expressdelivery_controller_010015", "物品简介"), d.goodsIntroduction)});
    section(localized("trip_expressdelivery_controller_010020", "收件人信息"),
            {row(localized("trip_expressdelivery_controller_010021", "姓名"), d.recipientName),
             row(localized("trip_expressdelivery_controller_010023", "证件类型"), credentialName(d.recipientCodeType)),
             row(localized("trip_expressdelivery_controller_010024", "证件号码"), d.recipientCodeNo),
             row(localized("trip_expressdelivery_controller_010026", "联系电话"), d.recipientPhoneNo)});
    section(localized("trip_expressdelivery_controller_010028", "寄件人信息"),
            {row(localized("trip_expressdelivery_controller_010021", "姓名"), d.senderName),
             row(localized("trip_expressdelivery_controller_010026", "联系电话"), d.senderPhoneNo)});
}

void ExpressesDetailViewController::addFooterView() {
    auto footer = std::make_shared<ui::View>(ui::Rect(0, 0, activeTableView_->bounds().width(), 118));
    footer->setBackgroundColor(ui::Color::clear());
    auto button = std::make_shared<ui::Button>(ui::Rect(15, 40, 290, 38));
    button->setBackgroundImage(ui::Image::named("btnGreenBg"));
    button->setTitle(localized("trip_expressdelivery_controller_030002", "返 回"));
    button->setTitleColor(ui::Color::white());
    button->titleLabel()->setFont(ui::Font::named("Arial", 18));
    button->layer().setCornerRadius(3);
    button->setClipsToBounds(true);
    button->setExclusiveTouch(true);
    button->addAction(ui::TouchUpInside, ifAlive(selfAs<ExpressesDetailViewController>(),
                                                 [](ExpressesDetailViewController& s) { s.backButtonClick(); }));
    footer->addSubview(button);
    activeTableView_->setTableFooterView(footer);
}

// Pops only while this screen is on top, so a late tap does not take another screen off the stack.
void ExpressesDetailViewController::backButtonClick() {
    if (!isOnTop()) return;
    if (auto nav = navigationController()) nav->pop(true);
}

int ExpressesDetailViewController::numberOfSections(ui::TableView&) {
    return keysArray_.empty() ? 1 : static_cast<int>(keysArray_.size());
}

// Adds a heading, a top pad and a bottom pad to the data rows. A waybill with two statuses has 3 +
// 2 = 5 data rows and so 8 table rows: 0 heading, 1 pad, 2 to 6 data, 7 pad.
int ExpressesDetailViewController::numberOfRows(ui::TableView&, int section) {
    if (keysArray_.empty()) return 1;
    return static_cast<int>(expressDetailsDict_.at(keysArray_.at(static_cast<std::size_t>(section))).size()) + 3;
}

// Takes off the heading and top pad, so table row 2 is data row 0. Callers must rule out the other
// rows first: row 1 would become -1, which the cast turns into a huge index, and at() throws.
const ExpressesDetailViewController::Row& ExpressesDetailViewController::displayRow(ui::IndexPath ip) const {
    return expressDetailsDict_.at(keysArray_.at(static_cast<std::size_t>(ip.section))).at(static_cast<std::size_t>(ip.row - 2));
}

// Measures the value at the width its cell gives it. The widths 196, 186 and 124 must match those
// in the cell constructors, and kValueFont the cell's font, or the height will not fit the text. A
// text 150 wide stays on one line, 14 high, in a plain status row, but is measured for wrapping at
// 124 in a failed row with a reason.
double ExpressesDetailViewController::caculateLabelHeightForIndexPath(ui::IndexPath ip) const {
    const Row& row = displayRow(ip);
    double widest = 196;
    if (row.count("IsStatus") && row.at("IsStatus") == "Y") widest = expressFailedWithReason(row) ? 124 : 186;
    const std::string value = row.count("FieldValue") ? row.at("FieldValue") : std::string();
    if (StringUtil::getWidthForValue(value, &kValueFont, kLineHeight) <= widest) return kLineHeight;
    return std::max(kLineHeight, StringUtil::getHeightForValue(value, &kValueFont, widest));
}

double ExpressesDetailViewController::heightForRow(ui::TableView& t, ui::IndexPath ip) {
    if (keysArray_.empty()) return 150;
    const int n = numberOfRows(t, ip.section);
    if (ip.row == 0) return kHeadHeight;
    if (ip.row == 1 || ip.row == n - 1) return kPadHeight;
    // The added 14 is 7 above the value, where its label starts, and 7 below, so a one-line row is
    // 28 high.
    return caculateLabelHeightForIndexPath(ip) + 14;
}

std::shared_ptr<ui::TableViewCell> ExpressesDetailViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    if (keysArray_.empty()) {
        auto cell = t.dequeueReusableCell("EmptyCell");
        if (!cell) {
            cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "EmptyCell");
            auto label = std::make_shared<ui::Label>(ui::Rect(0, 0, t.bounds().width(), 150));
            label->setTextAlignment(ui::TextAlignment::Center);
            label->setText(localized("trip_expressdelivery_controller_020005", "您目前暂无订单信息"));
            cell->contentView()->addSubview(label);
        }
        return cell;
    }
    const int n = numberOfRows(t, ip.section);
    if (ip.row == 0) {
        auto cell = t.dequeueReusableCell("HeadCell");
        if (!cell) {
            cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "HeadCell");
            cell->setBackgroundColor(ui::Color::clear());
            cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            auto label = std::make_shared<ui::Label>(ui::Rect(14, 22, 292, 20));
            label->setFont(ui::Font::named("Arial", 14));
            label->setTextColor(ui::Color::rgb(108, 108, 114));
            label->setBackgroundColor(ui::Color::clear());
            label->setTag(kHeadLabelTag);
            cell->contentView()->addSubview(label);
        }
        // Set on each pass, as a reused cell still holds the heading of the section it last
        // served.
        if (auto label = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(kHeadLabelTag)))
            label->setText(keysArray_.at(static_cast<std::size_t>(ip.section)));
        return cell;
    }
    if (ip.row == 1 || ip.row == n - 1) {
        auto cell = t.dequeueReusableCell("PadCell");
        if (!cell) {
            cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "PadCell");
            cell->setBackgroundColor(ui::Color::white());
            cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            for (auto [tag, y] : {std::pair{kTopLineTag, 0.0}, std::pair{kBottomLineTag, 7.5}}) {
                auto line = std::make_shared<ui::View>(ui::Rect(0, y, t.bounds().width(), 0.5));
                line->setBackgroundColor(ui::Color::white(0.6));
                line->setTag(tag);
                cell->contentView()->addSubview(line);
            }
        }
        // One cell kind serves both pads, so each use must set both lines: row 1 shows the top
        // one, the last row the bottom one.
        const bool top = ip.row == 1;
        if (auto line = cell->contentView()->viewWithTag(kTopLineTag)) line->setHidden(!top);
        if (auto line = cell->contentView()->viewWithTag(kBottomLineTag)) line->setHidden(top);
        return cell;
    }
    const Row& row = displayRow(ip);
    const bool status = row.count("IsStatus") && row.at("IsStatus") == "Y";
    std::shared_ptr<ExpressDetailCell> cell;
    // Tested before the plain status case, since such a row is a status row too and would
    // otherwise get no button.
    if (status && expressFailedWithReason(row)) {
        cell = std::dynamic_pointer_cast<ExpressDetailCell>(t.dequeueReusableCell("ExpressFailCell"));
        if (!cell) {
            auto fail = ExpressDetailCell::create<ExpressFailCell>();
            fail->checkButton()->setTitle(localized("trip_expressdelivery_controller_030007", "查看原因"));
            // The button keeps this action, so a strong pointer to the button inside it would form
            // a cycle and keep it from being freed.
            std::weak_ptr<ui::Button> button = fail->checkButton();
            // Added only when the cell is made; adding it on reuse too would run checkReason()
            // several times per tap. The row is not captured, since the cell may serve another row
            // later.
            fail->checkButton()->addAction(ui::TouchUpInside,
                                           ifAlive(selfAs<ExpressesDetailViewController>(),
                                                   [button](ExpressesDetailViewController& s) { s.checkReason(button.lock().get()); }));
            cell = fail;
        }
    } else if (status) {
        cell = std::dynamic_pointer_cast<ExpressDetailCell>(t.dequeueReusableCell("ExpressStatusCell"));
        if (!cell) cell = ExpressDetailCell::create<ExpressStatusCell>();
    } else {
        cell = std::dynamic_pointer_cast<ExpressDetailCell>(t.dequeueReusableCell("ExpressDetailCell"));
        if (!cell) cell = ExpressDetailCell::create<ExpressDetailCell>();
    }
    cell->show(row.count("FieldName") ? row.at("FieldName") : "", row.count("FieldValue") ? row.at("FieldValue") : "",
               caculateLabelHeightForIndexPath(ip));
    return cell;
}

// Finds the row at tap time by climbing from the button to the enclosing cell and asking the table
// for its place. With no sender, no cell or no index path it does nothing.
void ExpressesDetailViewController::checkReason(ui::View* sender) {
    std::shared_ptr<ui::View> v = sender ? sender->superview() : nullptr;
    std::shared_ptr<ui::TableViewCell> cell;
    for (; v && !cell; v = v->superview()) cell = std::dynamic_pointer_cast<ui::TableViewCell>(v);
    if (!cell) return;
    auto ip = activeTableView_->indexPathForCell(*cell);
    // Rows 0 and 1 hold no data, and displayRow() would throw for them.
    if (!ip || ip->row < 2) return;
    const Row& row = displayRow(*ip);
    auto it = row.find("StatusReason");
    if (it != row.end() && !it->second.empty()) Notify::showAlertDialog({}, it->second);
}
