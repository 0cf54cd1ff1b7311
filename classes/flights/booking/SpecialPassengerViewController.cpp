/*
 * Walks the user through one form per record in the order's oldPassengers, each form a new
 * controller pushed on the one before. A process-wide index names the record being edited: the
 * next button raises it before pushing, Back lowers it before popping, and viewWillAppear binds
 * the form to the record found there. Fields and switch write into that bound record, so entries
 * survive moving between forms. The last form posts kSubmitOrder and leaves the sending to whoever
 * observes it. The index has to point at the first record before the first form appears.
 */
#include "classes/flights/booking/SpecialPassengerViewController.h"

#include <atomic>

#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/StringUtil.h"
#include "classes/common/Url.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/common/controls/TableViewSeparatorColorView.h"
#include "classes/flights/booking/OrderInfo.h"
#include "classes/flights/booking/OrderInfoViewController.h"
#include "classes/flights/booking/OrderRequest.h"
#include "classes/flights/booking/SpecialPassengerApply.h"
#include "classes/web/CommonWebViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"

namespace {
// Shared by all forms of the chain and outlives them, so it keeps its last value when the screens
// are gone.
std::atomic<int> gSpecialPassengerIndex{0};

const ui::Color kFormBackground = ui::Color::rgb(246, 246, 249);
const ui::Color kFormText = ui::Color::rgb(68, 68, 68);

// The format with its one "%@" filled in.
std::string replacingPlaceholder(std::string format, const std::string& value) {
    // Only the first placeholder is filled; a translation without one comes back unchanged.
    if (auto at = format.find("%@"); at != std::string::npos) format.replace(at, 2, value);
    return format;
}


// A tap on the form's background closes the keyboard; controls and the link keep their touches.
class BackgroundTap : public ui::GestureRecognizerDelegate {
public:
    // A touch whose view no longer exists locks to null, fails both casts and counts as
    // background.
    bool shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& t) override {
        auto hit = t.view.lock();
        return !std::dynamic_pointer_cast<ui::Control>(hit) && !std::dynamic_pointer_cast<RichTextLabel>(hit);
    }
};
} // namespace

int SpecialPassengerViewController::currentIndex() { return gSpecialPassengerIndex; }
void SpecialPassengerViewController::setCurrentIndex(int index) { gSpecialPassengerIndex = index; }

// The language is a folder of the path, in lower case: "EN" would give
// mApp/notice/en/tslvyssm.html.
std::string SpecialPassengerViewController::declarationPageUrl() {
    return Url::appendToMWebRootUrl("mApp/notice/" + StringUtil::lowercase(InternationalUtil::userLanguageforHttp()) +
                                    "/tslvyssm.html");
}

// Builds the controls once and leaves them without record data; viewWillAppear fills them on each
// showing, so the fields, the name label and the switch must all exist when this returns.
void SpecialPassengerViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    setTitle(localized("trip_flights_controller_normal_order_SpecialPassengerVC_01000", "特殊旅客申请单"));
    view()->setBackgroundColor(kFormBackground);

    specialPassengerDesLabel_ = std::make_shared<ui::Label>(ui::Rect(15, 8, 290, 54));
    specialPassengerDesLabel_->setNumberOfLines(3);
    specialPassengerDesLabel_->setFont(ui::Font::system(14));
    specialPassengerDesLabel_->setTextColor(kFormText);
    specialPassengerDesLabel_->setText(localized("trip_flights_controller_normal_order_SpecialPassengerVC_01001",
                                                 "您的乘机人中包含特殊旅客（70岁以上的老人），若要继续购买机票，请先填写特殊旅客申请单"));
    view()->addSubview(specialPassengerDesLabel_);

    // The key pair and the order post the fill-in screen runs while this form is on top.
    addCancalHttpArrWithURLString("tovane3g/remote/wr/act.wr?action=movieStar", std::nullopt);
    addCancalHttpArrWithURLString(OrderRequest::kReservePath, std::nullopt);

    auto self = selfAs<SpecialPassengerViewController>();
    // Scrolling is off, so the height must hold all seven rows: six of 44 (name, four fields,
    // declaration) and the spacer of 30, 294 in total. A row added in cellForRow needs its height
    // added here too.
    dataTableView_ = std::make_shared<ui::TableView>(ui::Rect(0, 70, 320, 4 * 44 + 30 + 2 * 44));
    dataTableView_->setDataSource(self);
    dataTableView_->setDelegate(self);
    dataTableView_->setScrollEnabled(false);
    dataTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    dataTableView_->setBackgroundColor(kFormBackground);
    view()->addSubview(dataTableView_);

    nameDesArray_ = {localized("trip_flights_controller_normal_order_SpecialPassengerVC_01002", "姓名"), localized("trip_flights_controller_normal_order_SpecialPassengerVC_01003", "工作单位"),
                     localized("trip_flights_controller_normal_order_SpecialPassengerVC_01004", "家庭住址"), localized("trip_flights_controller_normal_order_SpecialPassengerVC_01005", "常用语言"),
                     localized("trip_flights_controller_normal_order_SpecialPassengerVC_01006", "随行人员")};
    nameValueLabel_ = std::make_shared<ui::Label>(ui::Rect(105, 11, 200, 21));
    nameValueLabel_->setTextColor(kFormText);
    // Field for row n sits at fields_[n - 1]; viewWillAppear and cellForRow both rely on this
    // order.
    for (int row = 1; row <= 4; ++row) fields_.push_back(makeField(row));
    inputUIArray().assign(fields_.begin(), fields_.end());

    declarationLabel_ = std::make_shared<RichTextLabel>(ui::Rect(15, 12, 230, 21));
    declarationLabel_->setFont(ui::Font::system(13));
    // The placeholder is replaced by the opening link tag and "[", and "]</a>" is appended at the
    // end, so the text after the placeholder becomes the link. In the default text that is
    // 《特殊旅客声明》, shown in brackets.
    declarationLabel_->setContent(replacingPlaceholder(localized("trip_flights_controller_normal_order_SpecialPassengerVC_01008", "我已经阅读并同意岚羽航空%@《特殊旅客声明》"),
                                                       "<a href='" + declarationPageUrl() + "'>[") +
                                      "]</a>",
                                  ui::Font::system(13), ui::Color::gray(), ui::Color::rgb(0, 122, 255), false);
    declarationLabel_->setDelegate(self);
    agreeSwitch_ = std::make_shared<ui::Switch>(ui::Rect(255, 7, 51, 31));
    agreeSwitch_->setAccessibilityIdentifier("declarationAgreeSwitch");
    // Looks the record up when the switch changes, so it writes to the one bound by the latest
    // viewWillAppear, and does nothing when none is bound.
    agreeSwitch_->addAction(ui::ValueChanged, ifAlive(self, [](SpecialPassengerViewController& me) {
                                if (me.specialPassengerApply_) me.specialPassengerApply_->iagree = me.agreeSwitch_->isOn();
                            }));

    // Placed from the table's height: 70 + 294 + 20 puts it at 384, and it moves along if the
    // table grows.
    sureBtn_ = std::make_shared<ui::Button>(ui::Rect(15, 70 + dataTableView_->frame().height() + 20, 290, 38));
    const auto next = localized("trip_flights_controller_normal_order_BirthdayAddVC_01003", "下一步");
    sureBtn_->setTitle(next);
    sureBtn_->setTitle(next, ui::StateHighlighted);
    sureBtn_->titleLabel()->setFont(ui::Font::boldSystem(18));
    sureBtn_->setBackgroundImage(ui::Image::named("btnGreenBg.png"));
    sureBtn_->layer().setCornerRadius(3);
    sureBtn_->setExclusiveTouch(true);
    sureBtn_->addAction(ui::TouchUpInside, ifAlive(self, &SpecialPassengerViewController::sureBtnClick));
    view()->addSubview(sureBtn_);

    // A form opened without an order falls back to the shared one; sureBtnClick hands its own
    // order to the next form.
    if (!orderInfo_) orderInfo_ = OrderInfo::getInstance();
    auto tap = std::make_shared<ui::TapGestureRecognizer>(
        ifAlive(self, [](SpecialPassengerViewController& me, ui::GestureRecognizer&) { me.hideKeyboard(); }));
    // It has no state, so one instance serves every form, and being static it outlives all the
    // recognizers that point to it.
    static const auto kBackgroundTap = std::make_shared<BackgroundTap>();
    tap->setDelegate(kBackgroundTap);
    tap->setCancelsTouchesInView(false);
    view()->addGestureRecognizer(tap);
}

std::shared_ptr<ui::TextField> SpecialPassengerViewController::makeField(int row) {
    auto field = std::make_shared<ui::TextField>(ui::Rect(105, 11, 200, 21));
    // didEndEditing subtracts kFieldTagBase again to find the row, so tag and row must stay in
    // step.
    field->setTag(kFieldTagBase + row);
    field->setTextColor(kFormText);
    field->setPlaceholder(localized("trip_flights_controller_normal_order_SpecialPassengerVC_01007", "必填项"));
    field->setReturnKeyType(row == 4 ? ui::ReturnKeyType::Done : ui::ReturnKeyType::Next);
    field->setDelegate(selfAs<SpecialPassengerViewController>());
    return field;
}

// Also runs when a later form is popped, so the binding is made afresh from the index each time
// and not kept from the last showing.
void SpecialPassengerViewController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    // The shared index may have moved past the list (Back from the first form leaves -1).
    specialPassengerApply_.reset();
    const int index = currentIndex();
    if (orderInfo_ && orderInfo_->oldPassengers && index >= 0 &&
        index < static_cast<int>(orderInfo_->oldPassengers->size()))
        specialPassengerApply_ = (*orderInfo_->oldPassengers)[static_cast<std::size_t>(index)];
    // With no record bound the controls keep what they showed before, and sureBtnClick returns at
    // once.
    if (specialPassengerApply_) {
        nameValueLabel_->setText(specialPassengerApply_->userName);
        for (int row = 1; row <= 4; ++row) {
            // Cannot be null here: a record is bound and rows 1 to 4 all have a text.
            const std::string& value = *recordText(row);
            // Blank text lets the "required" placeholder show through.
            fields_[static_cast<std::size_t>(row - 1)]->setText(StringUtil::isEmpty(value) ? "" : value);
        }
        agreeSwitch_->setOn(specialPassengerApply_->iagree);
    }
    dataTableView_->reloadData();
}

// The one place that ties a form row to its record text, used for both reading and writing. Gives
// null when no record is bound or the row has no editable text; the pointer is good only as long
// as the record lives.
std::string* SpecialPassengerViewController::recordText(int row) const {
    if (!specialPassengerApply_) return nullptr;
    switch (row) {
    case 1: return &specialPassengerApply_->workCompany;
    case 2: return &specialPassengerApply_->homeAddress;
    case 3: return &specialPassengerApply_->commonLanguage;
    case 4: return &specialPassengerApply_->accompanyUser;
    default: return nullptr;
    }
}

// Cells are made new on each call, but the input controls are members that move into the new cell,
// so reloadData does not lose their contents. Row 0 is the name, 1 to 4 the fields, 5 an empty
// spacer and 6 the declaration with its switch.
std::shared_ptr<ui::TableViewCell> SpecialPassengerViewController::cellForRow(ui::TableView&, ui::IndexPath ip) {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "cell");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto content = cell->contentView();
    const int row = ip.row;
    if (row == 5) {
        cell->setBackgroundColor(kFormBackground);
        return cell;
    }
    if (row == 6) {
        content->addSubview(declarationLabel_);
        content->addSubview(agreeSwitch_);
    } else {
        auto title = std::make_shared<ui::Label>(ui::Rect(15, 11, 85, 21));
        title->setTextColor(kFormText);
        title->setText(nameDesArray_[static_cast<std::size_t>(row)]);
        content->addSubview(title);
        if (row == 0) content->addSubview(nameValueLabel_);
        else content->addSubview(fields_[static_cast<std::size_t>(row - 1)]);
    }
    // Rows 0 and 6 each start a block and get a line on top. Below, rows 4 and 6 end a block with
    // a full-width line, while the others start theirs at 15, level with the titles (15 + 305 =
    // 320).
    if (row == 0 || row == 6)
        content->addSubview(TableViewSeparatorColorView::setTableViewSeparatorColor(ui::Rect(0, 0, 320, 1)));
    content->addSubview(TableViewSeparatorColorView::setTableViewSeparatorColor(
        row == 4 || row == 6 ? ui::Rect(0, 43, 320, 1) : ui::Rect(15, 43, 305, 1)));
    return cell;
}

// Text reaches the record when editing ends, not with each key. A field whose tag maps to no row
// is ignored.
void SpecialPassengerViewController::didEndEditing(ui::TextField& field) {
    MyNavigationViewController::didEndEditing(field);
    if (std::string* target = recordText(field.tag() - kFieldTagBase))
        *target = StringUtil::convertEmpty(field.text());
}

void SpecialPassengerViewController::hideKeyboard() {
    hiddenKeyboard(nullptr);
    moveViewTo(getScreenHeightS());
}

void SpecialPassengerViewController::richTextLabelClickLink(RichTextLabel&, const std::string& url) {
    // The background tap leaves touches on the link alone, so the keyboard has to be closed here.
    hideKeyboard();
    auto web = std::make_shared<CommonWebViewController>("CommonWebViewController");
    web->setUrlString(url);
    if (auto nav = navigationController()) nav->push(web, true);
}

// Checks the bound record, not the controls, and stops at the first problem with one alert, so
// nothing is stored in the list or sent until the four texts are filled and the declaration is
// agreed to.
void SpecialPassengerViewController::sureBtnClick() {
    auto record = specialPassengerApply_;
    if (!record || !orderInfo_ || !orderInfo_->oldPassengers) return;
    const auto title = localized("trip_flights_controller_normal_order_WrongString_01001", "提示");
    for (const std::string* value : {&record->workCompany, &record->homeAddress, &record->commonLanguage,
                                     &record->accompanyUser}) {
        if (StringUtil::isEmpty(*value)) {
            Notify::showAlertDialog({}, title, std::string("请正确填写特殊旅客申请单信息"));
            return;
        }
    }
    if (!record->iagree) {
        Notify::showAlertDialog({}, title,
                                localized("trip_flights_controller_normal_order_WrongString_01003", "请选择同意条款后继续！"));
        return;
    }
    // The form has a single companion field, so for flightType 1 its text fills the ret*
    // counterpart as well.
    if (orderInfo_->flightType == 1) record->retAccompanyUser = record->accompanyUser;
    auto& list = *orderInfo_->oldPassengers;
    const int index = currentIndex();
    // The index is shared and may have left the list since this form appeared; then nothing is
    // stored or submitted.
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    list[static_cast<std::size_t>(index)] = record;
    // With three records, indexes 0 and 1 open another form and index 2 goes on to submit.
    if (index < static_cast<int>(list.size()) - 1) {
        // Must come before the push, because the new form reads the index when it appears.
        setCurrentIndex(index + 1);
        auto next = std::make_shared<SpecialPassengerViewController>();
        next->setOrderInfo(orderInfo_);
        if (auto nav = navigationController()) nav->push(next, true);
        return;
    }
    ProgressIndicator::showDialWithView(view());
    // The index stays on the last record, so this form binds to the same one if it is shown again.
    foundation::NotificationCenter::defaultCenter().post(OrderInfoViewController::kSubmitOrder);
}

void SpecialPassengerViewController::backPrePage(ui::View*) {
    auto nav = navigationController();
    // A second tap on Back, when this form is no longer on top, must not lower the index again, or
    // the form below would bind to the wrong record.
    if (!nav || nav->topViewController() != selfAs<SpecialPassengerViewController>()) return;
    hiddenKeyboard(nullptr);
    cancalHttp();
    // Lowered before the pop so that the uncovered form finds its own record in viewWillAppear:
    // leaving the second form takes the index from 1 to 0.
    setCurrentIndex(currentIndex() - 1);
    nav->pop(true);
}
