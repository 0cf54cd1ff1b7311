/*
 * Runs the consignment form from empty fields to a posted application. viewDidLoad builds the
 * fields, sets their texts and fills in defaults, from cached route data or after a request for
 * it. Fields are known by tag: some are typed into, others open a picker or editor whose callback
 * writes the result back. Submitting checks the whole form, posts it and shows the result screen
 * with the returned number. submitting_ and left_ tie the request to the screen: one blocks a
 * second post, the other tells the request that the user has gone.
 */
#include "classes/express/ExpressDeliveryViewController.h"

#include "classes/account/User.h"
#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "classes/common/Url.h"
#include "classes/common/Utf8.h"
#include "classes/common/controls/Keyboard.h"
#include "classes/common/controls/NumberPadButton.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/express/CredentialListViewController.h"
#include "classes/express/DeliveryDataCenter.h"
#include "classes/express/DeliveryEngine.h"
#include "classes/express/DeliveryObjectDescriptionViewController.h"
#include "classes/express/DeliveryResultViewController.h"
#include "classes/express/MyExpressesViewController.h"
#include "classes/flights/search/FlightSearchDataCenter.h"
#include "classes/refdata/pickers/CitySelectViewController.h"
#include "classes/refdata/route/AirlinesPicker.h"
#include "classes/web/CommonWebViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/Animation.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

namespace {
// The number is the tail of the text key: "010004" looks up
// trip_expressdelivery_controller_010004, with the second argument as the text to fall back on.
std::string ed(const std::string& number, const std::string& text) {
    return localized("trip_expressdelivery_controller_" + number, text);
}

// Limits are counted in characters. size() on the string itself would count UTF-8 bytes, three for
// a common Chinese character, and would refuse a Chinese name at a third of its limit.
std::size_t characters(const std::string& text) { return utf8Characters(text).size(); }

// "%@仅可包含%@、%@、%@" with as many kinds as given.
std::string onlyMessage(const std::string& name, const std::vector<std::string>& kinds) {
    // The separator goes before each kind but the first, so three kinds give "物品名称仅可包含中文、英文、数字"
    // and a single kind gets none.
    std::string out = name + ed("010046", "仅可包含");
    for (std::size_t i = 0; i < kinds.size(); ++i) out += (i ? "、" : "") + kinds[i];
    return out;
}

// Each placeholder is looked up by itself, so a translation may put them in either order or leave
// one out. The name 物品名称 with the limit 100 gives "物品名称超出100个字符，请删减".
std::string lengthMessage(const std::string& name, int limit) {
    std::string format = ed("010050", "%@超出%i个字符，请删减");
    if (auto at = format.find("%@"); at != std::string::npos) format.replace(at, 2, name);
    if (auto at = format.find("%i"); at != std::string::npos) format.replace(at, 2, std::to_string(limit));
    return format;
}

// Distance from one field to the next: 30 for the field and 14 of gap.
constexpr double kFieldRow = 44;
// Used when focus moves from one field to the next, where there is no notification to read the
// real height from.
constexpr double kKeyboardHeight = 216;
// Stands for "no field is being edited". applyOverlap compares with it exactly, so it has to be
// passed on unchanged.
constexpr double kNoField = -10000;
} // namespace

ExpressDeliveryViewController::ExpressDeliveryViewController(std::string nibName)
    : MyNavigationViewController(std::move(nibName)) {}

// Names a field for alerts and accessibility. Names and phones get their party in front, so the
// two fields labelled 姓名 become 收件人姓名 and 寄件人姓名. An unknown tag gives an empty string.
std::string ExpressDeliveryViewController::fieldName(int tag) {
    const std::string receiver = ed("010041", "收件人"), sender = ed("010042", "寄件人");
    switch (tag) {
    case kFlightDate: return ed("010004", "航班日期");
    case kFromCity: return ed("010006", "出发地");
    case kToCity: return ed("010008", "目的地");
    case kObjectName: return ed("010011", "物品名称");
    case kObjectWeight: return ed("010013", "预计重量");
    case kObjectDescription: return ed("010015", "物品简介");
    case kReceiverName: return receiver + ed("010021", "姓名");
    case kCredentialType: return ed("010023", "证件类型");
    case kCredentialNumber: return ed("010024", "证件号码");
    case kReceiverPhone: return receiver + ed("010026", "联系电话");
    case kSenderName: return sender + ed("010021", "姓名");
    case kSenderPhone: return sender + ed("010026", "联系电话");
    default: return {};
    }
}

// The order matters: initView creates the labels and fields that markLangLable and initData then
// use without a null check.
void ExpressDeliveryViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    initView();
    markLangLable();
    initData();
    registerNeedCancelURL();
}

void ExpressDeliveryViewController::initData() {
    // A date that was set before the view loaded is kept; otherwise the form starts from the
    // current time.
    if (!flightDate_) flightDate_ = foundation::Clock::current().wallNow();
    // The first credential in the list is the default. front() needs that list to have at least
    // one entry.
    credentialDict_ = CredentialListViewController::credentials().front();
    errorArray_.clear();
    // Position in errorArray_ is the tag minus kFlightDate, which is how checkInput finds a name.
    // This needs the tags from kFlightDate to kSenderPhone to be consecutive.
    for (int tag = kFlightDate; tag <= kSenderPhone; ++tag) errorArray_.push_back(fieldName(tag));
    fieldWithTag(kCredentialType)->setText(credentialDict_["CredentialName"]);
    // With route data already in memory the defaults go in at once, with no request and no
    // progress indicator.
    if (!AirlinesPicker::initSingletonInstance()->isMemoryDataEmpty()) return fillDefaults();
    ProgressIndicator::showDialWithView(view());
    auto self = selfAs<ExpressDeliveryViewController>();
    // Both outcomes take the indicator down again. On failure fillDefaults does not run, so the
    // date and city fields stay blank, and the alert appears just when the form is on display and
    // there is a text to show.
    FlightSearchDataCenter::requestAirlineData_DataCenter(
        ifAlive(self, [](ExpressDeliveryViewController& s) {
            s.fillDefaults();
            ProgressIndicator::hideDialWithView(s.view());
            s.showRightButton();
        }),
        ifAlive(self, [](ExpressDeliveryViewController& s, const std::string& text) {
            ProgressIndicator::hideDialWithView(s.view());
            s.showRightButton();
            if (s.isOnDisplay() && !text.empty()) Notify::showAlertDialog({}, text);
        }));
}

// Each city depends on the one before: without an origin both city fields stay empty, and without
// a destination just the second does. checkInput then refuses the form, because an empty field
// does not pass.
void ExpressDeliveryViewController::fillDefaults() {
    fieldWithTag(kFlightDate)->setText(StringUtil::formatterDateToString(flightDate_, "yyyy-MM-dd"));
    fromCity_ = AirlinesPicker::getDefaultFromCityForDelivery();
    if (!fromCity_) return;
    fieldWithTag(kFromCity)->setText(fromCity_->name);
    toCity_ = AirlinesPicker::getFristInternalToCityByFromCity(fromCity_);
    if (toCity_) fieldWithTag(kToCity)->setText(toCity_->name);
}

// Creates one row and registers its field under the tag. label is an out parameter bound to the
// caller's map entry, so markLangLable can find it later. The weight field is narrower and ends at
// 260, which leaves room for the unit label at 265.
void ExpressDeliveryViewController::addField(int tag, double y, std::shared_ptr<ui::Label>& label) {
    label = std::make_shared<ui::Label>(ui::Rect(15, y, 80, 30));
    label->setFont(ui::Font::named("Arial", 14));
    mainScrollView_->addSubview(label);
    auto field = std::make_shared<ui::TextField>(ui::Rect(100, y, tag == kObjectWeight ? 160 : 205, 30));
    field->setTag(tag);
    field->setFont(ui::Font::named("Arial", 14));
    field->setDelegate(selfAs<ExpressDeliveryViewController>());
    mainScrollView_->addSubview(field);
    fields_[tag] = field;
}

void ExpressDeliveryViewController::initView() {
    auto self = selfAs<ExpressDeliveryViewController>();
    const double top = getScreenHeightS();
    mainScrollView_ = std::make_shared<ui::ScrollView>(
        ui::Rect(0, top, view()->bounds().width(), view()->bounds().height() - top));
    mainScrollView_->setDelegate(self);
    mainScrollView_->setAlwaysBounceVertical(true);
    view()->addSubview(mainScrollView_);

    double y = 10;
    // The rows appear in this order, and each inner list is one section. markLangLable assigns its
    // titles by position, so both lists need the same sections in the same order.
    const std::vector<std::vector<int>> sections = {{kFlightDate, kFromCity, kToCity},
                                                    {kObjectName, kObjectWeight, kObjectDescription},
                                                    {kReceiverName, kCredentialType, kCredentialNumber, kReceiverPhone},
                                                    {kSenderName, kSenderPhone}};
    for (const auto& tags : sections) {
        auto title = std::make_shared<ui::Label>(ui::Rect(15, y, 290, 24));
        title->setFont(ui::Font::named("Arial", 15));
        mainScrollView_->addSubview(title);
        sectionLabels_.push_back(title);
        y += 30;
        // y moves down with each row. The first section has its title at 10 and fields at 40, 84
        // and 128, which leaves the next title at 128 + 44 + 6 = 178.
        for (int tag : tags) {
            addField(tag, y, fieldLabels_[tag]);
            y += kFieldRow;
        }
        y += 6;
    }
    auto weight = fields_.at(kObjectWeight);
    weight->layer().setBorderWidth(1);
    weight->layer().setBorderColor(ui::Color::lightGray());
    weight->layer().setCornerRadius(3);
    objectWeightTagLabel_ = std::make_shared<ui::Label>(ui::Rect(265, weight->frame().y(), 40, 30));
    mainScrollView_->addSubview(objectWeightTagLabel_);

    provisionButton_ = std::make_shared<ui::Button>(ui::Rect(15, y + 4, 22, 22));
    provisionButton_->setAccessibilityIdentifier("provisionButton");
    provisionButton_->setImage(ui::Image::named("checkbox_off.png"));
    provisionButton_->setImage(ui::Image::named("checkbox_on.png"), ui::StateSelected);
    provisionButton_->addAction(ui::TouchUpInside, ifAlive(self, [](ExpressDeliveryViewController& s) { s.provisionButtonClick(); }));
    mainScrollView_->addSubview(provisionButton_);
    provisonLabel_ = std::make_shared<ui::Label>(ui::Rect(42, y, 263, 30));
    provisonLabel_->setFont(ui::Font::named("Arial", 13));
    // Interaction is switched on so that the recogniser added next receives taps on the label.
    provisonLabel_->setUserInteractionEnabled(true);
    provisonLabel_->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        ifAlive(self, [](ExpressDeliveryViewController& s, ui::GestureRecognizer&) { s.toProvisionDetail(); })));
    mainScrollView_->addSubview(provisonLabel_);
    y += 40;

    subjectButton_ = std::make_shared<ui::Button>(ui::Rect(15, y, 290, 40));
    subjectButton_->setTitleColor(ui::Color::white());
    subjectButton_->setBackgroundColor(ui::Color::rgb(0, 122, 204));
    subjectButton_->layer().setCornerRadius(3);
    subjectButton_->addAction(ui::TouchUpInside, ifAlive(self, [](ExpressDeliveryViewController& s) { s.subjectButtonClick(); }));
    mainScrollView_->addSubview(subjectButton_);
    // The content has to be measured after the last view is placed. The button ends at 762, so the
    // content is 792 high.
    mainScrollView_->setContentSize({mainScrollView_->bounds().width(), subjectButton_->frame().maxY() + 30});

    auto tap = std::make_shared<ui::TapGestureRecognizer>(
        ifAlive(self, [](ExpressDeliveryViewController& s, ui::GestureRecognizer&) { s.hideKeyborad(); }));
    // A tap that ends editing still reaches the view under it, so tapping from one control to
    // another takes a single touch.
    tap->setCancelsTouchesInView(false);
    tap->setDelegate(tapFilter_);
    mainScrollView_->addGestureRecognizer(tap);

    // These are the fields the user types into. The others are left out because shouldBeginEditing
    // refuses to edit them. fields_.at() throws for a missing tag, so this comes after the rows
    // are built.
    for (auto [tag, code] : {std::pair{kObjectName, 0}, std::pair{kObjectWeight, 14}, std::pair{kReceiverName, 0},
                             std::pair{kCredentialNumber, 10}, std::pair{kReceiverPhone, 14}, std::pair{kSenderName, 0},
                             std::pair{kSenderPhone, 14}})
        Keyboard::setTextField(*fields_.at(tag), code);
    refInputUIArray();
    showRightButton();
}

void ExpressDeliveryViewController::markLangLable() {
    setTitle(ed("010001", "我要寄件"));
    const std::vector<std::string> titles = {ed("010003", "承运航班"), ed("010010", "物品信息"), ed("010020", "收件人信息"),
                                             ed("010028", "寄件人信息")};
    // sectionLabels_ is indexed by the position of the title, so it needs at least as many labels
    // as there are titles.
    for (std::size_t i = 0; i < titles.size(); ++i) sectionLabels_[i]->setText(titles[i]);
    const std::map<int, std::pair<std::string, std::string>> texts = {
        {kFlightDate, {ed("010004", "航班日期"), ed("010005", "选择承运航班的日期")}},
        {kFromCity, {ed("010006", "出发地"), ed("010007", "选择承运航班的出发城市")}},
        {kToCity, {ed("010008", "目的地"), ed("010009", "选择承运航班的到达城市")}},
        {kObjectName, {ed("010011", "物品名称"), ed("010012", "请输入物品的名称")}},
        {kObjectWeight, {ed("010013", "预计重量"), ""}},
        {kObjectDescription, {ed("010015", "物品简介"), ed("010016", "开始填写")}},
        {kReceiverName, {ed("010021", "姓名"), ed("010022", "请输入收件人的姓名")}},
        {kCredentialType, {ed("010023", "证件类型"), ed("010033", "请选择证件类型")}},
        {kCredentialNumber, {ed("010024", "证件号码"), ed("010025", "请输入收件人的证件号码")}},
        {kReceiverPhone, {ed("010026", "联系电话"), ed("010027", "请输入收件人的联系电话")}},
        {kSenderName, {ed("010021", "姓名"), ed("010029", "请输入寄件人的姓名")}},
        {kSenderPhone, {ed("010026", "联系电话"), ed("010030", "请输入寄件人的联系电话")}}};
    // The visible label may be just 姓名, since the section title above says whose it is. The
    // accessibility label is read without that title and therefore uses the full name from
    // fieldName.
    for (const auto& [tag, t] : texts) {
        fieldLabels_.at(tag)->setText(t.first);
        fields_.at(tag)->setPlaceholder(t.second);
        fields_.at(tag)->setAccessibilityLabel(fieldName(tag));
    }
    objectWeightTagLabel_->setText(ed("010014", "公斤"));
    provisonLabel_->setText(ed("010031", "我已阅读并同意《疾风快递服务条款》"));
    subjectButton_->setTitle(ed("010032", "提交申请"));
}

void ExpressDeliveryViewController::registerNeedCancelURL() {
    addCancalHttpArrWithURLString(DeliveryEngine::kOrderPath, std::nullopt);
}

void ExpressDeliveryViewController::cancalHttp() {
    // Set before the base class cancels, so that if the request asks during the cancelling whether
    // it is still wanted, it already gets no.
    left_ = true;
    MyNavigationViewController::cancalHttp();
}

void ExpressDeliveryViewController::showRightButton() {
    // The button and its handler are made once. Later calls wrap the same button in a new bar
    // item, and hideRightButton removes the item while rightButton_ keeps the button.
    if (!rightButton_) {
        rightButton_ = std::make_shared<ui::Button>(ui::Rect(0, 0, 80, 30));
        rightButton_->setTitle(ed("010002", "我的快件"));
        rightButton_->setTitleColor(ui::Color::white());
        rightButton_->titleLabel()->setFont(ui::Font::named("Arial", 15));
        rightButton_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Right);
        rightButton_->addAction(ui::TouchUpInside, ifAlive(selfAs<ExpressDeliveryViewController>(),
                                                           [](ExpressDeliveryViewController& s) { s.toMyExpressDelivery(); }));
    }
    navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(rightButton_));
}

void ExpressDeliveryViewController::hideRightButton() { navigationItem().setRightBarButtonItem(nullptr); }

// An unknown tag gives null instead of throwing. Callers that use the result directly rely on
// passing a tag that initView has registered.
std::shared_ptr<ui::TextField> ExpressDeliveryViewController::fieldWithTag(int tag) const {
    auto it = fields_.find(tag);
    return it == fields_.end() ? nullptr : it->second;
}

// Loading is tested first, so a screen whose view was not loaded answers false without asking for
// the view.
bool ExpressDeliveryViewController::isOnDisplay() { return isViewLoaded() && view()->window() != nullptr; }

void ExpressDeliveryViewController::hideKeyborad() { view()->endEditing(true); }

void ExpressDeliveryViewController::willBeginDragging(ui::ScrollView&) { hideKeyborad(); }

// The selected state is the sole record of consent: it picks the checkbox image, and checkInput
// reads it before a submission.
void ExpressDeliveryViewController::provisionButtonClick() { provisionButton_->setSelected(!provisionButton_->isSelected()); }

void ExpressDeliveryViewController::toMyExpressDelivery() {
    hideKeyborad();
    if (auto nav = navigationController()) nav->push(std::make_shared<MyExpressesViewController>("MyExpressesViewController"), true);
}

void ExpressDeliveryViewController::toProvisionDetail() {
    hideKeyborad();
    auto web = std::make_shared<CommonWebViewController>();
    web->setUrlString(Url::appendToProvisonRootUrl(kTermsPath));
    web->setTitle(ed("010045", "疾风快递服务条款"));
    if (auto nav = navigationController()) nav->push(web, true);
}

// Decides by tag whether a tap starts typing or opens another screen. Returning false keeps the
// keyboard away from the picker fields, so their text changes through the callbacks and defaults
// alone. Editing ends before a screen opens, so the keyboard does not stay up over it.
bool ExpressDeliveryViewController::shouldBeginEditing(ui::TextField& field) {
    auto nav = navigationController();
    auto self = selfAs<ExpressDeliveryViewController>();
    switch (field.tag()) {
    case kFlightDate: {
        hideKeyborad();
        auto calendar = std::make_shared<ZQCalendarViewController>();
        calendar->setDelegate(self);
        calendar->setIsSimpleMode(true);
        if (flightDate_) calendar->setSelectedGoDate(StringUtil::cfGregorianDateForNSDate(*flightDate_));
        if (nav) nav->push(calendar, true);
        return false;
    }
    // The origin comes from fillDefaults and cannot be changed by the user.
    case kFromCity: return false;
    case kToCity: {
        hideKeyborad();
        auto destinations = fromCity_ ? AirlinesPicker::getToCitysForDelivery(fromCity_) : std::nullopt;
        // A missing origin, a failed lookup and an empty list all end in the same alert, since the
        // picker would have nothing to offer.
        if (!fromCity_ || !destinations || destinations->empty()) {
            Notify::showAlertDialog({}, localized("trip_flights_controller_010012", "航线资源加载失败"));
            return false;
        }
        auto picker = std::make_shared<CitySelectViewController>();
        picker->setDelegate(std::weak_ptr<CitySelectViewControllerDelegate>(self));
        picker->setToOrFromTag(2);
        picker->setSelectedFromCity(fromCity_);
        picker->setSelectedToCity(toCity_);
        picker->setCitysDict(destinations);
        picker->setTitle(localized("trip_flights_controller_01005", "到达城市"));
        if (nav) nav->push(picker, true);
        return false;
    }
    case kObjectDescription: {
        hideKeyborad();
        auto editor = std::make_shared<DeliveryObjectDescriptionViewController>("DeliveryObjectDescriptionViewController");
        // The editor starts from what the field holds now, so opening it again continues the
        // earlier text.
        editor->setObjectDecription(field.text());
        editor->setDelegate(std::weak_ptr<DeliveryObjectDescriptionViewControllerDelegate>(self));
        if (nav) nav->push(editor, true);
        return false;
    }
    case kCredentialType: {
        hideKeyborad();
        auto list = std::make_shared<CredentialListViewController>("CredentialListViewController");
        list->setDelegate(std::weak_ptr<CredentialListViewControllerDelegate>(self));
        list->setCurCredentialValue(credentialDict_["CredentialValue"]);
        if (nav) nav->push(list, true);
        return false;
    }
    default:
        // shared_from_this() needs the field to be owned by a shared_ptr, as those made in
        // addField are.
        setActivtyTextField(std::static_pointer_cast<ui::TextField>(field.shared_from_this()));
        creatDoneBtn();
        // The extra key is hidden rather than removed, so it can show again when a number pad
        // field is edited next.
        if (auto key = keyBoardDownBtn()) key->setHidden(field.keyboardType() != ui::KeyboardType::NumberPad);
        return true;
    }
}

bool ExpressDeliveryViewController::shouldReturn(ui::TextField& field) {
    if (field.returnKeyType() == ui::ReturnKeyType::Next)
        nextInputViewEdit(std::static_pointer_cast<ui::Control>(field.shared_from_this()));
    else
        field.resignFirstResponder();
    return true;
}

void ExpressDeliveryViewController::refInputUIArray() {
    // Clearing first keeps a repeated call from listing the fields twice. The order of the list is
    // the order in which Next moves through the form.
    inputUIArray().clear();
    for (int tag : {kObjectName, kObjectWeight, kReceiverName, kCredentialNumber, kReceiverPhone, kSenderName, kSenderPhone})
        inputUIArray().push_back(fields_.at(tag));
}

void ExpressDeliveryViewController::nextInputViewEdit(const std::shared_ptr<ui::Control>& control) {
    auto next = std::dynamic_pointer_cast<ui::TextField>(getNextInputUIControl(control));
    // No next text field means the end of the list, so the keyboard closes.
    if (!next) return hideKeyborad();
    // The next field is moved clear of the keyboard before it gets the focus, so the user does not
    // start typing into a covered field.
    changeOffsetForNextFiled(next);
    std::weak_ptr<ui::TextField> weakNext = next;
    auto self = selfAs<ExpressDeliveryViewController>();
    // Within this delay the field may be gone or another screen may have been pushed. The weak
    // pointer and the isOnTop test then keep the keyboard from coming up for nothing.
    foundation::Dispatch::after(0.1, ifAlive(self, [weakNext](ExpressDeliveryViewController& s) {
        auto field = weakNext.lock();
        if (!field || !s.isOnTop()) return;
        s.setActivtyTextField(field);
        field->becomeFirstResponder();
    }));
}

// Returns the free space between the bottom of the edited field and the bottom of the view. Say
// the view is 568 high, the scroll view starts at 64 and is scrolled by 100. A field ending at 494
// in the content then shows at 494 + 64 - 100 = 458, which leaves 110. The result is negative for
// a field below the visible part.
double ExpressDeliveryViewController::getTheFirstResponderFieldBottomOffset() {
    for (const auto& [tag, field] : fields_) {
        if (!field->isFirstResponder()) continue;
        double bottom = field->frame().maxY();
        for (auto v = field->superview(); v; v = v->superview()) {
            bottom += v->frame().y();
            if (v == mainScrollView_) break;
        }
        return view()->bounds().height() - (bottom - mainScrollView_->contentOffset().y);
    }
    return kNoField;
}

// Moves the form by just as much as the keyboard would cover. With 110 free and a keyboard of 216
// the overlap is 106. Calling it again with the same keyboard height finds no overlap left and
// moves nothing, so the handler for the next field and the keyboard notification can both call it.
void ExpressDeliveryViewController::applyOverlap(double freeSpace, double keyboardHeight, double duration, bool animated) {
    if (freeSpace == kNoField) return;
    const double overlap = keyboardHeight - freeSpace;
    if (overlap <= 0) return;
    auto scroll = mainScrollView_;
    const double offset = scroll->contentOffset().y;
    // Content that cannot scroll that far moves the scroll view itself up instead.
    const bool cannotScroll = scroll->contentSize().height - scroll->bounds().height() < overlap + offset;
    // The values are captured by copy and the scroll view by shared pointer, so the change does
    // not need this controller to be alive when it runs.
    auto change = [scroll, overlap, offset, cannotScroll] {
        if (cannotScroll) {
            ui::Rect f = scroll->frame();
            scroll->setFrame({f.origin.x, f.origin.y - overlap, f.width(), f.height()});
        } else {
            scroll->setContentOffset({0, offset + overlap});
        }
    };
    // Tells keyboardWillHide that the frame has to go back. A plain scroll leaves the flag alone,
    // since the content may stay where it was scrolled to.
    if (cannotScroll) scrollViewMoved_ = true;
    if (animated) ui::Animation::animate(duration, change);
    else change();
}

void ExpressDeliveryViewController::placeExtraKey() {
    // The key is added while a field is active and the key has no parent, so repeated calls do not
    // add it twice. It goes into the keyboard's own window, and nothing happens while there is
    // none.
    if (activtyTextField() && keyBoardDownBtn() && !keyBoardDownBtn()->superview())
        if (auto window = NumberPadButton::keyboardWindow()) window->addSubview(keyBoardDownBtn());
}

void ExpressDeliveryViewController::keyboardWillShow(const foundation::Notification& n) {
    placeExtraKey();
    applyOverlap(getTheFirstResponderFieldBottomOffset(), ui::Keyboard::frameEnd(n).height(),
                 ui::Keyboard::animationDuration(n), true);
}

// Takes the extra key away and, if the frame was moved, returns the scroll view to its starting y.
// The flag is cleared first, so a second notification does not start another animation.
void ExpressDeliveryViewController::keyboardWillHide(const foundation::Notification& n) {
    if (auto key = keyBoardDownBtn()) key->removeFromSuperview();
    if (!scrollViewMoved_) return;
    scrollViewMoved_ = false;
    auto scroll = mainScrollView_;
    const double top = getScreenHeightS();
    ui::Animation::animate(ui::Keyboard::animationDuration(n), [scroll, top] {
        ui::Rect f = scroll->frame();
        scroll->setFrame({f.origin.x, top, f.width(), f.height()});
    });
}

// The next field is not the first responder yet, so getTheFirstResponderFieldBottomOffset would
// not find it. Its position is worked out here from its own frame, which is enough because the
// fields sit directly in the scroll view.
void ExpressDeliveryViewController::changeOffsetForNextFiled(const std::shared_ptr<ui::TextField>& next) {
    placeExtraKey();
    // The overlap rule for the next field, as if it were being edited, without animation.
    const double bottom = next->frame().maxY() + mainScrollView_->frame().y();
    applyOverlap(view()->bounds().height() - (bottom - mainScrollView_->contentOffset().y), kKeyboardHeight, 0, false);
}

// The text is what gets submitted, while flightDate_ preselects the day when the calendar opens
// again. A date that cannot be converted leaves the earlier flightDate_ in place.
void ExpressDeliveryViewController::selectDateChanged(const CFGregorianDate& date) {
    fieldWithTag(kFlightDate)->setText(StringUtil::cfGregorianDateToStringYMD(date));
    if (auto d = StringUtil::nsDateForCFGregorianDate(date)) flightDate_ = d;
}

void ExpressDeliveryViewController::cityDidSelected(const DestCity& city, int forCityType) {
    // Type 1 is dropped because this form does not let the user pick the origin.
    if (forCityType == 1) return;
    toCity_ = city;
    fieldWithTag(kToCity)->setText(city.name);
}

void ExpressDeliveryViewController::credentialDidSelected(const std::map<std::string, std::string>& credential) {
    // A credential without a name clears the field, and checkInput then asks for it. find() is
    // used because the map is const, where operator[] is not available.
    auto it = credential.find("CredentialName");
    fieldWithTag(kCredentialType)->setText(it == credential.end() ? std::string() : it->second);
    credentialDict_ = credential;
}

void ExpressDeliveryViewController::descriptionDidFinishWrite(const std::string& text) {
    // The field is the only place the description is kept: submitting and reopening the editor
    // both read it from there.
    fieldWithTag(kObjectDescription)->setText(text);
}

void ExpressDeliveryViewController::fail(const std::string& message) const { Notify::showAlertDialog({}, message); }

// Works in two passes and stops at the first problem, so the user sees one alert at a time. First
// each field must hold something, in tag order. Then the rules for characters and length run in
// the order listed, with consent to the terms last.
bool ExpressDeliveryViewController::checkInput() {
    auto trimmed = [this](int tag) {
        auto f = fieldWithTag(tag);
        return f ? StringUtil::trimForSide(f->text()) : std::string();
    };
    for (int tag = kFlightDate; tag <= kSenderPhone; ++tag)
        if (fieldWithTag(tag) && StringUtil::trim(trimmed(tag)).empty()) {
            fail(ed("010043", "请输入") + errorArray_.at(static_cast<std::size_t>(tag - kFlightDate)));
            return false;
        }
    const std::string chinese = ed("010047", "中文"), english = ed("010048", "英文"), digits = ed("010049", "数字");
    const std::string receiver = ed("010041", "收件人"), sender = ed("010042", "寄件人");
    const std::string goods = ed("010011", "物品名称"), weightName = ed("010013", "预计重量");
    const std::string receiverName = receiver + ed("010021", "姓名"), receiverNo = receiver + ed("010024", "证件号码"),
                      receiverPhone = receiver + ed("010026", "联系电话"), senderName = sender + ed("010021", "姓名"),
                      senderPhone = sender + ed("010026", "联系电话");
    struct Check {
        bool ok;
        std::string message;
    };
    const std::string name = trimmed(kObjectName), weight = trimmed(kObjectWeight), rName = trimmed(kReceiverName),
                      number = trimmed(kCredentialNumber), rPhone = trimmed(kReceiverPhone), sName = trimmed(kSenderName),
                      sPhone = trimmed(kSenderPhone);
    // The length rule for identity cards applies when the chosen credential has the value "1".
    // Other credentials skip it and keep just the general limit of 20.
    const bool identityCard = credentialDict_["CredentialValue"] == "1";
    // Each rule is a function, so a rule is evaluated after those before it have passed. The
    // captures are references to locals, so the list must not outlive this call.
    const std::vector<std::function<Check()>> checks = {
        [&] { return Check{StringUtil::isOnlyContainChinaEnglishNumber(name), onlyMessage(goods, {chinese, english, digits})}; },
        [&] { return Check{characters(name) <= 100, lengthMessage(goods, 100)}; },
        [&] { return Check{characters(trimmed(kObjectDescription)) <= 1000, lengthMessage(ed("010015", "物品简介"), 1000)}; },
        [&] { return Check{StringUtil::isOnlyContainNumber(weight), onlyMessage(weightName, {digits})}; },
        [&] { return Check{characters(weight) <= 10, lengthMessage(weightName, 10)}; },
        [&] { return Check{StringUtil::isOnlyContainChinaEnglish(rName), onlyMessage(receiverName, {chinese, english})}; },
        [&] { return Check{characters(rName) <= 20, lengthMessage(receiverName, 20)}; },
        [&] { return Check{StringUtil::isOnlyContainEnglishNumber(number), onlyMessage(receiverNo, {english, digits})}; },
        [&] { return Check{characters(number) <= 20, lengthMessage(receiverNo, 20)}; },
        [&] {
            // With an identity card a number of 16 characters is refused, while 15 and 18 pass.
            // With another credential 16 passes too.
            return Check{!identityCard || number.size() == 15 || number.size() == 18,
                         ed("010051", "身份证号码的长度不对，请检查并修正")};
        },
        [&] { return Check{StringUtil::isOnlyContainNumber(rPhone), onlyMessage(receiverPhone, {digits})}; },
        [&] { return Check{characters(rPhone) <= 20, lengthMessage(receiverPhone, 20)}; },
        [&] { return Check{StringUtil::isOnlyContainChinaEnglish(sName), onlyMessage(senderName, {chinese, english})}; },
        [&] { return Check{characters(sName) <= 20, lengthMessage(senderName, 20)}; },
        [&] { return Check{StringUtil::isOnlyContainNumber(sPhone), onlyMessage(senderPhone, {digits})}; },
        [&] { return Check{characters(sPhone) <= 20, lengthMessage(senderPhone, 20)}; },
        [&] { return Check{provisionButton_->isSelected(), ed("010044", "请选择同意《疾风快递服务条款》")}; },
    };
    for (const auto& check : checks) {
        Check c = check();
        if (!c.ok) {
            fail(c.message);
            return false;
        }
    }
    return true;
}

void ExpressDeliveryViewController::subjectButtonClick() {
    // One application at a time: a second tap while one travels sends nothing.
    if (submitting_) return;
    hideKeyborad();
    if (!checkInput()) return;
    auto text = [this](int tag) { return fieldWithTag(tag)->text(); };
    // Cities go out as their three-letter codes and the credential as its value, taken from the
    // stored objects. The names in those fields are for display.
    const DeliveryDataCenter::Params fields = {
        {"usersId", User::sharedInstance()->userId()},
        {"flightsDate", text(kFlightDate)},
        {"originCode", fromCity_ ? fromCity_->threeCode : std::string()},
        {"destCode", toCity_ ? toCity_->threeCode : std::string()},
        {"goodsName", text(kObjectName)},
        {"estimateWeight", text(kObjectWeight)},
        {"goodsIntroduction", text(kObjectDescription)},
        {"recipientName", text(kReceiverName)},
        {"recipientCodeType", credentialDict_["CredentialValue"]},
        {"recipientCodeNo", text(kCredentialNumber)},
        {"recipientPhoneNo", text(kReceiverPhone)},
        {"senderName", text(kSenderName)},
        {"senderPhoneNo", text(kSenderPhone)}};
    // Both flags are set before the request starts, because its callbacks read and change them.
    // left_ may still be true from an earlier visit to another screen, and the request would then
    // count as unwanted from the start.
    submitting_ = true;
    left_ = false;
    ProgressIndicator::showDialWithView(view());
    hideRightButton();
    auto self = selfAs<ExpressDeliveryViewController>();
    std::weak_ptr<ExpressDeliveryViewController> weak = self;
    DeliveryDataCenter::postDeliveryOrder_DataCenter(
        fields,
        ifAlive(self, [](ExpressDeliveryViewController& s, const std::string& no) {
            // Success and failure both release the flag; otherwise the guard at the top would
            // ignore further taps on the button.
            s.submitting_ = false;
            ProgressIndicator::hideDialWithView(s.view());
            s.showRightButton();
            s.toSuccessView(no);
        }),
        ifAlive(self, [](ExpressDeliveryViewController& s, const std::string& message) {
            s.submitting_ = false;
            ProgressIndicator::hideDialWithView(s.view());
            s.showRightButton();
            if (s.isOnDisplay() && !message.empty()) Notify::showAlertDialog({}, message);
        }),
        [weak] {
            // Answers whether the result is still wanted. Once the user has left, it also releases
            // submitting_, so the form can submit again after a return. The weak pointer keeps a
            // running request from holding on to a closed form, which counts as not wanted.
            auto s = weak.lock();
            if (s && s->left_) s->submitting_ = false;
            return s && !s->left_;
        });
}

void ExpressDeliveryViewController::toSuccessView(const std::string& waybillNo) {
    auto result = std::make_shared<DeliveryResultViewController>("DeliveryResultViewController");
    // The number goes in before the push, because the result screen reads it while its view loads.
    result->setOrderNumber(waybillNo);
    pushIfOnTop(result);
}
