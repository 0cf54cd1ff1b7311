/*
 * Draws a flight-change application as one table section per scheme item, with the item's booked
 * services as lines in a scroll view inside the cell. The records in fcsDto_ are the source for
 * each drawing, and view tags lead back to them: the scroll view carries the item's index, a line
 * its service's index. Tapping a seat button remembers the line and opens the seat page;
 * resetActivitViewInfo later changes both that line and its record. Submission is held back while
 * a service still has the flag "N", and a new scheme from the host replaces fcsDto_ and reloads
 * the table.
 */
#include "classes/flights/change/FlightChangeCalshController.h"

#include <algorithm>
#include <cmath>

#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/StringUtil.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/flights/change/FlightChangeEngine.h"
#include "classes/flights/change/FlightChangeReXuanZuoController.h"
#include "platform/ui/Font.h"
#include "platform/ui/ScrollView.h"

namespace {
// A picture's size, or the size it is drawn at while the bundle has none.
ui::Size drawnSize(const foundation::Image& image, ui::Size fallback) {
    if (image.isEmpty()) return fallback;
    return {static_cast<double>(image.width()), static_cast<double>(image.height())};
}
const ui::Size kStatusSize{20, 20}, kSeatSize{60, 25}, kHelpSize{20, 20};

// A missing key, a null and a number all give the empty text, so a service with gaps in it is
// still drawn. Calling get<std::string> on a value of another type would throw.
std::string serviceText(const nlohmann::json& entry, const char* key) {
    auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The width a text takes in a label's font and height, measured on `probe` (one for many texts).
double textWidth(ui::Label& probe, const ui::Label& label, const std::string& text) {
    // The 10000 wide frame and bound keep the label's present width from limiting the measurement.
    // Rounding up matters for fractions: a text of 99.2 needs 100, and a frame of 99 would cut it.
    probe.setFrame({0, 0, 10000, label.frame().height()});
    probe.setFont(label.font());
    probe.setText(text);
    return std::ceil(probe.sizeThatFits({10000, label.frame().height()}).width);
}

double textWidth(const ui::Label& label, const std::string& text) {
    auto probe = std::make_shared<ui::Label>();
    return textWidth(*probe, label, text);
}
} // namespace

// The texts are matched by position and all have the same type, so two lines swapped here would
// still compile and show the wrong message. The key numbers do not follow the order of the list.
FlightChangeSubmitController::Texts FlightChangeCalshController::texts() const {
    return {localized("trip_FlightChange_Controller_01009", "提交变更"),
            localized("trip_FlightChange_Controller_01010", "我已阅读航班变更相关条款"),
            localized("trip_FlightChange_Controller_01014", "提示"),
            localized("trip_FlightChange_Controller_01015", "请选择同意条款后继续！"),
            localized("trip_FlightChange_Controller_01001", "变更航班的申请已初步审核通过,航班变更所产生的费用共计"),
            localized("trip_FlightChange_Controller_01002", "元,当支付成功后申请才正式生效."),
            localized("trip_FlightChange_Controller_01003", "稍后支付"),
            localized("trip_FlightChange_Controller_01004", "立即支付"),
            localized("trip_FlightChange_Controller_01005", "航班变更成功,跳转到订单列表页面"),
            localized("trip_FlightChange_Controller_01006", "知道了")};
}

// The pictures are loaded before any row is drawn, because cellForRow takes its line height from
// them. buildControls has to precede initShowData, which does nothing while nextButton_ is
// missing. The base call names MyNavigationViewController directly, so a viewDidLoad of
// FlightChangeSubmitController is not run from here.
void FlightChangeCalshController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    setTitle("");
    flightChangeYESImage_ = foundation::Image::named("flightChange_OK.png");
    flightChangeNOImage_ = foundation::Image::named("flightChange_NO.png");
    flightChangeXZ1Image_ = foundation::Image::named("flightChange_XZ_1.png");
    flightChangeXZ2Image_ = foundation::Image::named("flightChange_XZ_2.png");
    buildControls();
    initShowData();
    addCancalHttpArrWithURLString(FlightChangeEngine::kSubmitPath, std::nullopt);
}

void FlightChangeCalshController::viewWillAppear(bool animated) {
    FlightChangeSubmitController::viewWillAppear(animated);
    uiTableView_->setAllowsSelection(false);
    // The indicator shown here is taken down in viewDidAppear, on the same view; the two calls
    // have to stay paired.
    ProgressIndicator::showDialWithView(view());
}

void FlightChangeCalshController::viewDidAppear(bool animated) {
    FlightChangeSubmitController::viewDidAppear(animated);
    ProgressIndicator::hideDialWithView(view());
}

void FlightChangeCalshController::initShowData() {
    if (!fcsDto_ || !nextButton_) return;
    updateSubmitButton();
}

// Without a scheme the table has no sections, and so the row methods below, which use fcsDto_
// unchecked, are not asked for a row.
int FlightChangeCalshController::numberOfSections(ui::TableView&) {
    return fcsDto_ ? static_cast<int>(fcsDto_->flightChangeSchemeItems.size()) : 0;
}

double FlightChangeCalshController::heightForRow(ui::TableView&, ui::IndexPath ip) {
    return fcsDto_->flightChangeSchemeItems.at(static_cast<std::size_t>(ip.section)).orderType == "0"
               ? FlightChangeItemCell::kTwoLegHeight
               : FlightChangeItemCell::kOneLegHeight;
}

std::shared_ptr<ui::TableViewCell> FlightChangeCalshController::cellForRow(ui::TableView&, ui::IndexPath ip) {
    const auto& item = fcsDto_->flightChangeSchemeItems.at(static_cast<std::size_t>(ip.section));
    const bool two = item.orderType == "0";
    auto cell = two ? FlightChangeItemCell::make("FlightChangeCalshs", "FlightChangeCalshsCell", true)
                    : FlightChangeItemCell::make("FlightChangeCalsh", "FlightChangeCalshCell2", false);
    cell->titleButton()->setTitle(item.guestName);
    // An orderType of "0" is an item with two legs, "2" a return leg alone, and any other value is
    // drawn as an outbound leg alone. A single return leg still fills the "go" views of the cell;
    // only the picture and the caption tell it apart.
    const bool back = !two && item.orderType == "2";
    cell->setFlight("theNewGoFlight", item.newLeg(back));
    cell->setText("goCaJiaMoneyLabel", item.diffPrice(back));
    cell->setText("goFyMoneyLabel", item.gateFee(back));
    if (two) {
        cell->setFlight("theNewBackFlight", item.newLeg(true));
        cell->setText("backCaJiaMoneyLabel", item.secondDiffPrice);
        cell->setText("backFyMoneyLabel", item.secondGateFee);
    } else {
        cell->theNewFlagImageView()->setImage(
            ui::Image::named(back ? "flightChange_back_new.png" : "flightChange_go_new.png"));
        cell->setText("caJiaLabel", back ? localized("trip_FlightChange_Controller_01011", "返程机票差价:")
                                         : localized("trip_FlightChange_Controller_01012", "去程机票差价:"));
    }
    cell->setText("flightChangeMoneyLabel", item.subtotalFee);

    auto& area = *cell->scrollViewSuper();
    auto scroll = std::make_shared<ui::ScrollView>(ui::Rect(0, 30, 155, area.frame().height()));
    // resetActivitViewInfo reads this tag to find the item again, so it must stay the index into
    // flightChangeSchemeItems.
    scroll->setTag(ip.section);
    scroll->setPagingEnabled(true);
    scroll->setDirectionalLockEnabled(true);
    scroll->setShowsHorizontalScrollIndicator(false);
    scroll->setShowsVerticalScrollIndicator(false);
    // This has to agree with the line height d in drawCalshView. With the stand-by sizes a line is
    // 20 + 25 + 25 = 70, so three services need 70 * 3 + 5 = 215, the 5 being the gap above the
    // first line.
    const double line = drawnSize(flightChangeNOImage_, kStatusSize).height + drawnSize(flightChangeXZ1Image_, kSeatSize).height + 25;
    scroll->setContentSize({155, std::floor(line * static_cast<double>(item.servicesList.size()) + 5)});
    drawCalshView(item.servicesList, *scroll);
    area.addSubview(scroll);
    return cell;
}

// Stacks one view per service from y = 5 downwards, each holding the status picture, the text, the
// help button and the seat button under fixed tags. The "N" picture and the first seat picture set
// the measures for all lines, whichever picture a line shows.
void FlightChangeCalshController::drawCalshView(const std::vector<nlohmann::json>& services, ui::ScrollView& scrollView) {
    if (services.empty()) return;
    const ui::Size status = drawnSize(flightChangeNOImage_, kStatusSize);
    const ui::Size seat = drawnSize(flightChangeXZ1Image_, kSeatSize);
    // Looked up once for all lines: a reply may bring many.
    const auto helpImage = ui::Image::named("help_1.png"), helpPressed = ui::Image::named("help_2.png");
    const ui::Size help = drawnSize(helpImage, kHelpSize);
    auto probe = std::make_shared<ui::Label>();
    const double w = std::floor(scrollView.frame().width());
    const double d = std::floor(status.height + seat.height + 25);
    auto weak = std::weak_ptr(selfAs<FlightChangeCalshController>());
    double y = 5;
    for (std::size_t i = 0; i < services.size(); ++i) {
        const nlohmann::json& entry = services[i];
        auto lineView = std::make_shared<ui::View>(ui::Rect(0, y, w, d));
        lineView->setTag(static_cast<int>(i));
        y += d;
        auto image = std::make_shared<ui::ImageView>(ui::Rect(0, 5, status.width, status.height));
        image->setTag(kStatusTag);
        // With pictures 20 wide in a view of 155 the text gets 155 - 20 - 20 - 15 = 100: it runs
        // from 25 to 125, and the help button starts at 130.
        auto label = std::make_shared<ui::Label>(ui::Rect(status.width + 5, 5, w - status.width - help.width - 15, status.height));
        label->setTag(kTextTag);
        label->setFont(ui::Font::system(13));
        label->setNumberOfLines(2);
        const std::string description = serviceText(entry, "description");
        label->setText(description);
        const double wide = textWidth(*probe, *label, description);
        if (wide > label->frame().width()) label->setFrame({label->frame().origin, {wide, label->frame().height()}});
        auto helpButton = std::make_shared<ui::Button>(ui::Rect(w - help.width - 5, 5, help.width, help.height));
        helpButton->setTag(kHelpTag);
        helpButton->setBackgroundImage(helpImage);
        helpButton->setBackgroundImage(helpPressed, ui::StateHighlighted);
        auto seatButton = std::make_shared<ui::Button>(ui::Rect(0, 5 + 5 + status.height, seat.width, seat.height));
        seatButton->setTag(kSeatTag);
        seatButton->setBackgroundImage(flightChangeXZ1Image_);
        seatButton->setBackgroundImage(flightChangeXZ2Image_, ui::StateHighlighted);
        const std::string id = serviceText(entry, "flightBgAppHeadId"), addInfo = serviceText(entry, "addInfo");
        if (!id.empty()) {
            // The id comes first and addInfo follows after a bar; reXuanZhuoButtonClick takes the
            // text apart again, so both ends must keep this order.
            const std::string carried = addInfo.empty() ? id : id + "|" + addInfo;
            seatButton->setAccessibilityIdentifier("reXuanZuo");
            // The line owns the button and the button its action, so a strong pointer to the line
            // in here would keep all three alive for good. The controller is held weakly too, and
            // a tap after either is gone does nothing.
            seatButton->addAction(ui::TouchUpInside, [weak, line = std::weak_ptr(lineView), carried](ui::Control&) {
                auto s = weak.lock();
                auto l = line.lock();
                if (s && l) s->reXuanZhuoButtonClick(l, carried);
            });
        } else {
            seatButton->setHidden(true);
        }
        const std::string flag = serviceText(entry, "showFlag");
        if (flag == "N") {
            image->setImage(flightChangeNOImage_);
        } else if (flag == "Y") {
            image->setImage(flightChangeYESImage_);
        } else {
            // Neither "N" nor "Y" means a line for information: it has no status picture, and its
            // text starts at the left edge with the full line height, replacing the width worked
            // out above.
            image->setHidden(true);
            label->setFrame({5, 5, w - 10, d});
        }
        const std::string helpText = serviceText(entry, "helpDescription");
        if (!helpText.empty()) {
            helpButton->setAccessibilityIdentifier("helpDescription");
            helpButton->addAction(ui::TouchUpInside, [weak, helpText](ui::Control&) {
                if (auto s = weak.lock()) Notify::showAlertDialog(s, helpText);
            });
        } else {
            helpButton->setHidden(true);
        }
        for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{image, label, helpButton, seatButton})
            lineView->addSubview(v);
        scrollView.addSubview(lineView);
    }
}

void FlightChangeCalshController::reXuanZhuoButtonClick(const std::shared_ptr<ui::View>& line, const std::string& carried) {
    activitUiView_ = line;
    std::vector<std::string> parts;
    // A part is stored before the end is tested, so even an empty text yields one part and
    // parts[0] exists. "77|AB12|Guest" gives three parts, an id, a flight number and a name; with
    // any other count only the id is passed on.
    for (std::size_t start = 0;;) {
        auto bar = carried.find('|', start);
        parts.push_back(carried.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    auto page = std::make_shared<FlightChangeReXuanZuoController>("FlightChangeReXuanZuoController");
    page->setFlightBgAppHeadId(parts[0]);
    if (parts.size() == 3) {
        page->setFlightNo(parts[1]);
        page->setGuestName(parts[2]);
    }
    page->setCalshController(selfAs<FlightChangeCalshController>());
    pushIfOnTop(page);
}

// Acts on the line stored by the last tap, and does nothing once that view is gone, as the pointer
// to it is weak. The bracket is looked for before the seat, so a line without one brings up the
// message even when no seat was chosen.
void FlightChangeCalshController::resetActivitViewInfo(const std::optional<std::string>& seat) {
    auto line = activitUiView_.lock();
    if (!line || !fcsDto_) return;
    auto scroll = line->superview();
    ui::View* statusView = line->viewWithTag(kStatusTag).get();
    auto* label = dynamic_cast<ui::Label*>(line->viewWithTag(kTextTag).get());
    ui::View* help = line->viewWithTag(kHelpTag).get();
    if (!scroll || !label || !statusView || !help) return;
    const std::string text = StringUtil::trim(label->text());
    const auto open = text.find('(');
    if (open == std::string::npos) {
        // A line without a bracket names no seat to replace.
        Notify::showAlertDialog(selfAs<FlightChangeCalshController>(),
                                localized("trip_FlightChange_Controller_01016", "座位信息有误,请重新选择!"));
        return;
    }
    if (!seat) return;
    // Everything from the first bracket on is replaced: "Seat (12A)" with the seat 15C becomes
    // "Seat (15C)", and an empty seat puts the text for a random seat between the brackets.
    const std::string rewritten = text.substr(0, open + 1) +
                                  (seat->empty() ? localized("trip_FlightChange_Controller_01008", "随机调配") : *seat) + ")";
    const double wide = textWidth(*label, rewritten);
    if (wide > label->frame().width()) label->setFrame({label->frame().origin, {wide, label->frame().height()}});
    if (auto* image = dynamic_cast<ui::ImageView*>(statusView)) {
        image->setImage(flightChangeYESImage_);
        image->setHidden(false);
    }
    help->setHidden(true);
    label->setText(rewritten);
    auto& items = fcsDto_->flightChangeSchemeItems;
    // A negative tag turns into a huge number in this conversion, so the single comparison below
    // covers both ends of the range.
    const auto itemIndex = static_cast<std::size_t>(scroll->tag());
    if (itemIndex >= items.size()) return;
    auto& services = items[itemIndex].servicesList;
    const auto entryIndex = static_cast<std::size_t>(line->tag());
    if (entryIndex >= services.size()) return;
    // The record must change along with the view. Cells are drawn from it again after scrolling or
    // a reload, and haveShowFlagFault reads the flag from it, so without these lines the old
    // conflict would return and block submission.
    services[entryIndex]["description"] = rewritten;
    services[entryIndex]["helpDescription"] = "";
    services[entryIndex]["showFlag"] = "Y";
}

// Only an exact "N" counts as a conflict; a service with a missing flag or another value does not
// hold the submission back, and neither does an absent scheme.
bool FlightChangeCalshController::haveShowFlagFault() const {
    if (!fcsDto_) return false;
    for (const auto& item : fcsDto_->flightChangeSchemeItems)
        for (const auto& entry : item.servicesList)
            if (serviceText(entry, "showFlag") == "N") return true;
    return false;
}

bool FlightChangeCalshController::readyToSubmit() {
    if (!haveShowFlagFault()) return true;
    Notify::showAlertDialog(selfAs<FlightChangeCalshController>(),
                            localized("trip_FlightChange_Controller_01007", "还有冲突未解决,请解决冲突再提交!"));
    return false;
}

// The scheme is replaced before the button and the table are refreshed, since both draw on
// fcsDto_.
void FlightChangeCalshController::showConflicts(FlightChangeSchemeDTO scheme) {
    fcsDto_ = std::move(scheme);
    initShowData();
    uiTableView_->reloadData();
}

// True means the reply named a failed order head and has been dealt with here, by a redraw or,
// when it brought no scheme, by a message. The scheme is moved out of the reply, so a caller must
// not read it there afterwards.
bool FlightChangeCalshController::redrawFailedHeads(FlightChangeSchemeSubmitDTO& reply) {
    if (!reply.failedOrderHeadId || reply.failedOrderHeadId->empty()) return false;
    // Without the host's application there is nothing to redraw: the rows stay as they were.
    if (reply.flightChangeSchemeDTO) showConflicts(std::move(*reply.flightChangeSchemeDTO));
    else Notify::showAlertDialog({}, formatText());
    return true;
}
