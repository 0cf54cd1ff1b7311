/*
 * Runs the settings table and the pickers, pages and share channels opened from it. The language
 * read in viewDidLoad fixes the sections, and from then on plain section and row numbers tie
 * together the titles, the row counts, cellForRow and handleRow, so a change to one must be made
 * in all of them. Voice, nickname and board choices live in the user defaults: cellForRow reads
 * them back whenever a row is built, and settingStore writes them. The currency name arrives later
 * through requestMoneys, whose callbacks reload the table.
 */
#include "classes/shell/settings/SettingViewController.h"

#include <exception>

#include "classes/ads/banner/Activity.h"
#include "classes/common/CacheUtil.h"
#include "classes/common/DeploymentConfig.h"
#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/MoneySymbolEngine.h"
#include "classes/common/Notify.h"
#include "classes/common/Url.h"
#include "classes/common/Utf8.h"
#include "classes/common/controls/RemoteImageView.h"
#include "classes/shell/CircleViewBoard.h"
#include "classes/web/CommonWebViewController.h"
#include "classes/shell/feedback/FeedbackViewController.h"
#include "classes/shell/home/NewFunctionViewController.h"
#include "classes/shell/settings/MoneySymbolViewController.h"
#include "classes/shell/settings/SettingChoiceList.h"
#include "classes/shell/settings/SettingLanguageViewController.h"
#include "classes/shell/settings/SettingViewCell.h"
#include "classes/web/COShareView.h"
#include "classes/web/ShareChannels.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sdk/WeChat.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextMetrics.h"

namespace {
// The stored values of the picker rows, in row order.
constexpr const char* kSettingPlayTypes[] = {"syn_chnsnt_anonyf", "syn_chnsnt_anonym", "syn_chnsnt_zhilingf"};
// The index is the picker row, so the order here must match settingClickText and the row count
// given to the picker.
constexpr const char* kSettingClickTypes[] = {"VoiceAssistantPlayTypeClick", "VoiceAssistantPlayTypeLongClick"};

// Row 0 and any number other than 1 or 2 share the default text, so callers that may hold a bad
// row check its range first.
std::string settingPlayText(int row) {
    switch (row) {
    case 1: return localized("trip_Setting_controller_SettingViewController_010003", "标准普通话男声");
    case 2: return localized("trip_Setting_controller_SettingViewController_010004", "女神音");
    default: return localized("trip_Setting_controller_SettingViewController_010002", "标准普通话女声");
    }
}

// Only row 1 is told apart; any other number reads as the first choice.
std::string settingClickText(int row) {
    return row == 1 ? localized("trip_Setting_controller_SettingViewController_010009", "按住说话")
                    : localized("trip_Setting_controller_SettingViewController_010008", "点击说话");
}
constexpr const char* kSettingCirclePath = "CircleViewShow";
constexpr int kSettingSpinnerTag = 77;
// Counted in the units of calc_charsetNum, not in characters: ten ASCII letters reach it, and so
// do five characters weighing 2 each.
constexpr int kSettingNicknameLimit = 10;

// Turns the stored value back into its picker row by searching the table above.
int settingPlayRow() {
    const std::string stored = foundation::UserDefaults::standard().stringForKey(SettingViewController::kPlayTypeKey);
    for (int i = 0; i < 3; ++i)
        if (stored == kSettingPlayTypes[i]) return i;
    // A stored value that matches none of the three counts as the first voice, so the result is
    // always a valid index.
    return 0;
}

int settingClickRow() {
    const std::string stored = foundation::UserDefaults::standard().stringForKey(SettingViewController::kClickTypeKey);
    // Comparing with the second value is enough, because everything else, an empty string
    // included, means row 0.
    return stored == kSettingClickTypes[1] ? 1 : 0;
}

// Stores a changed value; the traveller is told when it could not be written.
void settingStore(const std::string& value, const char* key) {
    auto& defaults = foundation::UserDefaults::standard();
    if (defaults.stringForKey(key) == value) return; // unchanged: told already if it was not kept
    defaults.setString(value, key);
    if (!defaults.synchronize()) settingchoice::tellNotKept();
}
} // namespace

SettingViewController::SettingViewController(std::string nibName) : MyNavigationViewController(std::move(nibName)) {}

// The order matters: the language flag decides arrData_, the data must be there before the table
// gets its data source, and the currency request comes last because its callbacks use moneySymbol_
// and myTable_.
void SettingViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    setTitle(localized("trip_home_controller_02008", "设置"));
    // A title's place in its list is its row number. Adding or moving one also means changing
    // numberOfRows, cellForRow and handleRow.
    const std::vector<std::string> system = {localized("trip_Setting_controller_00004", "语言"),
                                             localized("trip_Setting_controller_00005", "支付币种")};
    const std::vector<std::string> voice = {
        localized("trip_Setting_controller_SettingViewController_010001", "朗读人声"),
        localized("trip_Setting_controller_SettingViewController_010007", "语音录入方式"),
        localized("trip_Setting_controller_SettingViewController_010011", "昵称设置"),
        localized("trip_Setting_controller_SettingViewController_010013", "显示悬浮小窗口")};
    const std::vector<std::string> about = {localized("trip_Setting_controller_00006", "去评分"),
                                            localized("trip_Setting_controller_00007", "官方微博"),
                                            localized("trip_Setting_controller_00008", "意见反馈"),
                                            localized("trip_Setting_controller_00009", "应用分享"),
                                            localized("trip_Setting_controller_00010", "新功能介绍"),
                                            localized("trip_Setting_controller_00028", "清除缓存")};
    // Kept in a member so that later section tests agree with the arrData_ built here, even if the
    // user's language changes while the screen exists.
    zhHansLanguage_ = InternationalUtil::userLanguage() == "zh-Hans";
    arrData_ = zhHansLanguage_ ? std::vector<std::vector<std::string>>{system, voice, about}
                               : std::vector<std::vector<std::string>>{system, about};

    // These two rows are where the pickers start when a voice sheet opens; the row labels read the
    // stored values instead.
    voicePlayCurrentRow_ = settingPlayRow();
    currentRow_ = settingClickRow();

    // Stays empty when no supported language matches the user's, and the language row then shows
    // no value.
    languageStr_.clear();
    for (const auto& l : InternationalUtil::supportLanguages())
        if (l.forSISName == InternationalUtil::userLanguage()) languageStr_ = l.LanguageName;

    myTable_ = std::make_shared<ui::TableView>(view()->bounds());
    myTable_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    myTable_->setAccessibilityIdentifier("settingTable");
    myTable_->setDataSource(selfAs<SettingViewController>());
    myTable_->setDelegate(selfAs<SettingViewController>());
    view()->addSubview(myTable_);

    // Until one of the request's callbacks sets ifMoneyOK_, the currency row spins and cannot be
    // opened.
    ifMoneyOK_ = false;
    ifMoneyRequestOK_ = false;
    moneySymbol_ = std::make_shared<MoneySymbol>();
    addCancalHttpArrWithURLString(MoneySymbolEngine::kPath, std::nullopt);
    requestMoneys();
}

void SettingViewController::requestMoneys() {
    // The callbacks get a weak pointer, so a pending request does not keep a closed screen alive.
    std::weak_ptr<SettingViewController> weak = selfAs<SettingViewController>();
    MoneySymbolEngine::initWithDefaultSetting()->supportMoneys(
        ifAlive(weak, [](SettingViewController& self, const std::vector<Money>& list) {
            self.moneyArrByHttp_ = list;
            // The list is handed over before the current name is asked for, so the name is looked
            // up with the new list in place. When there is no name the row is left blank.
            self.moneySymbol_->setMoneyArrByHttp(list);
            self.moneyTypeStr_ = self.moneySymbol_->getNowMoneyName().value_or(std::string());
            // ifMoneyOK_ means the request has ended, well or badly, while ifMoneyRequestOK_ means
            // it succeeded. The failure callback sets the first to true and the second to false.
            self.ifMoneyOK_ = true;
            self.ifMoneyRequestOK_ = true;
            self.myTable_->reloadData();
        }),
        ifAlive(weak, [](SettingViewController& self, const std::string&) {
            // The list is emptied in both places, here and in moneySymbol_, so the name below and
            // the picker opened later work without any host list.
            self.moneyArrByHttp_.clear();
            self.moneySymbol_->setMoneyArrByHttp({});
            // A passing failure keeps a stored built-in currency; anything else falls back to
            // the yuan and says so. When the yuan cannot be stored the requests go on with the
            // stored currency, which nothing here can name: the row names none, not the yuan.
            if (auto name = self.moneySymbol_->getNowMoneyName()) {
                self.moneyTypeStr_ = *name;
            } else if (self.moneySymbol_->setNowMoney("0")) {
                self.moneyTypeStr_ = self.moneySymbol_->getDefaultNowMoneyName();
            } else {
                self.moneyTypeStr_.clear();
                self.alertIfOnTop({}, localized("trip_store_failure_01002", "未能保存，请检查存储空间后重试"));
            }
            // Set on failure too; otherwise the spinner would run on and the currency row would
            // stay closed to taps.
            self.ifMoneyOK_ = true;
            self.ifMoneyRequestOK_ = false;
            self.myTable_->reloadData();
        }));
}

void SettingViewController::viewWillAppear(bool animated) {
    MyNavigationViewController::viewWillAppear(animated);
    // Done on each appearance, because a screen visited in between may have left the bar hidden.
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false);
    // The list fills the area the navigation stack leaves under its bar.
    myTable_->setFrame(view()->bounds());
}

void SettingViewController::viewDidAppear(bool animated) {
    MyNavigationViewController::viewDidAppear(animated);
    // The stored nickname is read again here, since it may have changed elsewhere while another
    // screen was in front.
    refillNickname();
}

void SettingViewController::viewWillDisappear(bool animated) {
    MyNavigationViewController::viewWillDisappear(animated);
    // Catches a nickname typed but not confirmed with the return key. Only simplified Chinese has
    // the nickname row.
    if (zhHansLanguage_) saveNickname();
}

void SettingViewController::centerViewClicked() {
    endNicknameEditing();
    if (zhHansLanguage_) saveNickname();
}

// Shows the stored nickname, replacing whatever the field holds.
void SettingViewController::refillNickname() {
    // The field exists only once cellForRow has built the nickname row, so viewDidAppear may come
    // here before there is one.
    if (!cellTextField_) return;
    const std::string stored = foundation::UserDefaults::standard().stringForKey(kNicknameKey);
    cellTextField_->setText(stored);
    cellTextField_->setPlaceholder(
        stored.empty() ? localized("trip_Setting_controller_SettingViewController_010012", "请输入称呼你的昵称") : "");
}

// Does nothing until the nickname row has been built. An unchanged text is not written, so calling
// this several times in a row, as on return and then on leaving, costs no extra write.
void SettingViewController::saveNickname() {
    if (!cellTextField_) return;
    settingStore(cellTextField_->text(), kNicknameKey);
}

// Only closes the field. Callers that want the text kept at once call saveNickname as well.
void SettingViewController::endNicknameEditing() {
    if (cellTextField_) cellTextField_->endEditing(true);
}

// Table ---------------------------------------------------------------------------------------

int SettingViewController::numberOfSections(ui::TableView&) { return static_cast<int>(arrData_.size()); }

// The counts must equal the lengths of the lists in viewDidLoad, as cellForRow looks up a title
// for each row. Section 1 shows why the language is tested: it has 4 rows in simplified Chinese,
// but 6 otherwise, when aboutSection() is 1.
int SettingViewController::numberOfRows(ui::TableView&, int section) {
    if (section == 0) return 2;
    if (zhHansLanguage_ && section == 1) return 4;
    if (section == aboutSection()) return 6;
    return 0;
}

// Equal to the height of the frame SettingViewCell::create sets, whose separator lies at y 43; a
// different height would leave the line off the row's lower edge.
double SettingViewController::heightForRow(ui::TableView&, ui::IndexPath) { return 44; }

double SettingViewController::heightForHeader(ui::TableView&, int) { return kHeaderHeight; }

std::shared_ptr<ui::View> SettingViewController::viewForHeader(ui::TableView&, int section) {
    auto header = std::make_shared<ui::View>(ui::Rect(0, 0, view()->frame().width(), kHeaderHeight));
    header->setBackgroundColor(ui::Color::white(0.96));
    auto label = std::make_shared<ui::Label>(ui::Rect(15, 25, 200, 20));
    label->setBackgroundColor(ui::Color::clear());
    label->setFont(ui::Font::named("Arial", 14));
    label->setTextColor(ui::Color::white(68.0 / 255));
    if (section == 0)
        label->setText(localized("trip_Setting_controller_00001", "系统设置"));
    else if (zhHansLanguage_ && section == 1)
        label->setText(localized("trip_VoiceAssistant_Controller_VAHomeViewController_010001", "语音助手"));
    else
        label->setText(localized("trip_Setting_controller_00002", "关于客户端"));
    header->addSubview(label);
    // Y 49 is the last point of the 50-point header, so this line has to move if kHeaderHeight
    // changes.
    auto line = std::make_shared<ui::View>(ui::Rect(0, 49, view()->frame().width(), 1));
    line->setBackgroundColor(ui::Color::rgb(200, 199, 204));
    header->addSubview(line);
    // A tap on a header closes the nickname field. The text is not stored at this point but by a
    // later save, such as the one on leaving the screen.
    header->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        ifAlive(selfAs<SettingViewController>(),
                [](SettingViewController& self, ui::GestureRecognizer&) { self.endNicknameEditing(); })));
    return header;
}

// Works in three steps: get a cell, undo what its last row changed, then fill in this row. Any
// property that one branch below changes must be reset or set for the others too, or it shows up
// in an unrelated row after reuse.
std::shared_ptr<ui::TableViewCell> SettingViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    // The cast gives null when nothing can be reused, and a new cell is built then. The loop
    // further down walks a copy of the subviews, so that removing a view cannot disturb the walk.
    auto cell = std::dynamic_pointer_cast<SettingViewCell>(t.dequeueReusableCell(SettingViewCell::kIdentifier));
    if (!cell) cell = SettingViewCell::create();
    // A reused cell sheds what another row added to it.
    for (auto& v : std::vector<std::shared_ptr<ui::View>>(cell->contentView()->subviews()))
        if (v != cell->titleLab() && v != cell->valueLab() && v != cell->nextImage() && v != cell->line())
            v->removeFromSuperview();
    // The nickname and switch rows hide the arrow and a section's last row widens the line, so
    // both go back to their usual state first.
    cell->nextImage()->setHidden(false);
    cell->line()->setFrame({15, 43, 305, 1});
    // The checked lookup throws std::out_of_range if numberOfRows promises more rows than arrData_
    // has titles.
    cell->titleLab()->setText(arrData_.at(static_cast<std::size_t>(ip.section)).at(static_cast<std::size_t>(ip.row)));
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);

    std::weak_ptr<SettingViewController> weak = selfAs<SettingViewController>();
    if (ip.section == 0) {
        if (ip.row == 0) {
            cell->valueLab()->setText(languageStr_);
        } else {
            cell->valueLab()->setText(moneyTypeStr_);
            // Nothing stops this spinner directly: when the request ends, the table reloads with
            // ifMoneyOK_ true, and the clearing loop above takes it off a reused cell.
            if (!ifMoneyOK_) {
                auto spinner = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::Gray);
                spinner->setColor(ui::Color::black());
                spinner->setFrame({250, 15, 20, 20});
                spinner->setTag(kSettingSpinnerTag);
                cell->contentView()->addSubview(spinner);
                spinner->startAnimating();
            }
        }
    } else if (zhHansLanguage_ && ip.section == 1) {
        if (ip.row == 0) {
            cell->valueLab()->setText(settingPlayText(settingPlayRow()));
        } else if (ip.row == 1) {
            cell->valueLab()->setText(settingClickText(settingClickRow()));
        } else {
            // These two rows carry a control instead of a value, so the text and arrow a reused
            // cell may still show are taken away.
            cell->valueLab()->setText("");
            cell->nextImage()->setHidden(true);
            if (ip.row == 2) {
                // Each build of this row makes a new field, and the member follows the newest one.
                // The text field callbacks compare against that member, so an older field is
                // treated as not belonging to this row.
                cellTextField_ = std::make_shared<ui::TextField>(ui::Rect(140, 11, 143, 21));
                cellTextField_->setDelegate(selfAs<SettingViewController>());
                cellTextField_->setReturnKeyType(ui::ReturnKeyType::Done);
                cellTextField_->setTextAlignment(ui::TextAlignment::Right);
                cellTextField_->setFont(ui::Font::system(15));
                cellTextField_->setAccessibilityIdentifier("settingNickname");
                cell->contentView()->addSubview(cellTextField_);
                // Has to follow the assignment above, as it fills the field the member points to;
                // the new field is empty until then.
                refillNickname();
            } else {
                cellSwitch_ = std::make_shared<ui::Switch>(ui::Rect(240, 7, 100, 21));
                // On only for the exact value stored when the board is shown. A setting never
                // stored, or any other text, gives off.
                cellSwitch_->setOn(foundation::UserDefaults::standard().stringForKey(kCircleKey) == kSettingCirclePath);
                cellSwitch_->setAccessibilityIdentifier("settingBoardSwitch");
                // Added after the initial state is set, so that building the row cannot run
                // cellSwitchChanged and show or hide the board.
                cellSwitch_->addAction(ui::ValueChanged, ifAlive(weak, [](SettingViewController& self, ui::Control& c) {
                                           if (auto s = dynamic_cast<ui::Switch*>(&c)) self.cellSwitchChanged(*s);
                                       }));
                cell->contentView()->addSubview(cellSwitch_);
            }
        }
    } else {
        // Rows of the last section have no value; a reused cell may still hold one from another
        // section.
        cell->valueLab()->setText("");
    }
    // The last row of a section closes it with a full-width line: in a section of 6 rows that is
    // row 5, whose line starts at x 0 instead of 15.
    if (ip.row == numberOfRows(t, ip.section) - 1) cell->line()->setFrame({0, 43, 320, 1});
    return cell;
}

// Closes the nickname field before acting. If handling the row throws a standard exception, its
// message is shown and the navigation stack goes back one screen.
void SettingViewController::didSelectRow(ui::TableView&, ui::IndexPath ip) {
    endNicknameEditing();
    try {
        handleRow(ip);
    } catch (const std::exception& e) {
        Notify::showAlertDialog({}, std::string(e.what()));
        if (auto nav = navigationController()) nav->pop(true);
    }
}

void SettingViewController::handleRow(ui::IndexPath ip) {
    auto nav = navigationController();
    // Without a navigation controller no row does anything, not even those that push no screen,
    // such as rating or clearing the cache.
    if (!nav) return;
    if (ip.section == 0) {
        if (ip.row == 0) {
            auto language = std::make_shared<SettingLanguageViewController>("SettingLanguageViewController");
            language->setTitle(localized("trip_Setting_controller_00004", "语言"));
            nav->push(language, true);
        } else if (ifMoneyOK_) {
            // The picker takes a copy of the list held now, so opening it waits until the request
            // has ended.
            openCurrencyPicker();
        }
        return;
    }
    // Rows 2 and 3 here work through their own controls. The return keeps them out of the switch
    // below, where 2 would open feedback and 3 would share.
    if (zhHansLanguage_ && ip.section == 1) {
        if (ip.row == 0) addVoicePlayTypePickView();
        if (ip.row == 1) addVoiceClickTypePickView();
        return;
    }
    // Only the last section gets this far, under either section layout, so the row alone decides.
    switch (ip.row) {
    case 0: {
        const std::string id = DeploymentConfig::text("appStoreId");
        const std::string host = "itms-apps://" + DeploymentConfig::text("appStoreHost");
        // Systems from 7.0 on are sent to the app's store page, earlier ones to the older address
        // for its reviews.
        if (ui::Device::systemVersionNumber() >= 7.0)
            ui::Application::shared().openURL(host + "/app/id" + id);
        else
            ui::Application::shared().openURL(
                host + "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=" + id);
        break;
    }
    case 1: {
        auto web = std::make_shared<CommonWebViewController>();
        web->setUrlString(DeploymentConfig::text("weiboMobileSite") + "/u/" + DeploymentConfig::text("officialWeiboAccount"));
        web->setTitle(localized("trip_Setting_controller_00007", "官方微博"));
        // This platform keeps no shared response cache: the page always loads afresh.
        nav->push(web, true);
        break;
    }
    case 2: {
        auto feedback = std::make_shared<FeedbackViewController>("FeedbackViewController");
        feedback->setTitle(localized("trip_Setting_controller_00008", "意见反馈"));
        nav->push(feedback, true);
        break;
    }
    case 3: share(); break;
    case 4: nav->push(std::make_shared<NewFunctionViewController>("NewFunctionViewController"), true); break;
    default: {
        // The picture folders are not listed with the clearable files: they are emptied whole.
        const bool files = CacheUtil::clearCache("ClearAllCanClear");
        // Each clearing is run and its result kept before the three are joined. Calling them
        // inside the && would skip the later ones after a first failure. Success is reported only
        // if all three succeeded.
        const bool pictures = RemoteImageView::clearCache();
        const bool banners = Activity::clearImages();
        Notify::showAlertDialog({}, files && pictures && banners
                                        ? localized("trip_Setting_controller_00029", "缓存清除成功")
                                        : localized("trip_Setting_controller_00031", "缓存未能全部清除，请重试"));
        break;
    }
    }
}

void SettingViewController::openCurrencyPicker() {
    auto picker = std::make_shared<MoneySymbolViewController>("MoneySymbolViewController");
    picker->setTitle(localized("trip_Setting_controller_00005", "支付币种"));
    // A separate MoneySymbol works out the list to offer, and moneySymbol_ is left as it is.
    MoneySymbol offered;
    offered.setMoneyArrByHttp(moneyArrByHttp_);
    // Without the host's list the built-in currencies are offered, so a kept one stays marked.
    picker->setMoneyList(offered.supportMoneys());
    // The picker hands back the chosen name, and the reload puts it in the currency row. The
    // callback is set before the push, so it is in place when the picker appears.
    picker->setSuccess(ifAlive(selfAs<SettingViewController>(), [](SettingViewController& self, const std::string& name) {
        self.moneyTypeStr_ = name;
        self.myTable_->reloadData();
    }));
    if (auto nav = navigationController()) nav->push(picker, true);
}

// Voice sheets ---------------------------------------------------------------------------------

void SettingViewController::addVoicePlayTypePickView() {
    // The tag passed here is what later tells the callbacks which of the two settings the sheet
    // and its picker belong to.
    showVoiceSheet(kVoicePlayPickerTag,
                   localized("trip_Setting_controller_SettingViewController_010005", "请选择阅读人声"),
                   voicePlayCurrentRow_);
}

void SettingViewController::addVoiceClickTypePickView() {
    showVoiceSheet(kVoiceClickPickerTag,
                   localized("trip_Setting_controller_SettingViewController_010010", "请选择语音录入方式"), currentRow_);
}

// Shared by both voice settings. The sheet is made first because the picker takes its width.
void SettingViewController::showVoiceSheet(int tag, const std::string& title, int row) {
    auto sheet = std::make_shared<ZQActionSheet>(title, selfAs<SettingViewController>(), false, true);
    sheet->setTag(tag);
    auto picker = std::make_shared<ui::PickerView>(ui::Rect(0, 0, sheet->frame().width(), 246));
    // Sheet and picker carry the same tag: the picker callbacks read it from the picker,
    // actionSheet reads it from the sheet.
    picker->setTag(tag);
    picker->setShowsSelectionIndicator(true);
    picker->setDataSource(selfAs<SettingViewController>());
    picker->setDelegate(selfAs<SettingViewController>());
    sheet->addContentView(picker);
    sheet->showInView(view());
    // Selected after the data source is set and the sheet is shown, so the wheel already has its
    // rows.
    picker->selectRow(row, 0, true);
    if (tag == kVoiceClickPickerTag) {
        customPickerView_ = picker;
        voiceClickTypeSheet_ = sheet;
    } else {
        customVoicePlayPickerView_ = picker;
        voicePlayClickTypeSheet_ = sheet;
    }
}

int SettingViewController::numberOfComponents(ui::PickerView&) { return 1; }

// Must match the number of values in the two tables at the top. Any tag other than the click one
// is taken as the reading voice.
int SettingViewController::numberOfRows(ui::PickerView& p, int) { return p.tag() == kVoiceClickPickerTag ? 2 : 3; }

// The range checks matter because the text functions answer for any number: without them row 5
// would be titled like row 0.
std::string SettingViewController::titleForRow(ui::PickerView& p, int row, int) {
    if (p.tag() == kVoiceClickPickerTag) return row >= 0 && row < 2 ? settingClickText(row) : "";
    return row >= 0 && row < 3 ? settingPlayText(row) : "";
}

// Only remembers where the wheel stands. Nothing is stored and no row label changes until the
// sheet reports button 0.
void SettingViewController::didSelectRow(ui::PickerView& p, int row, int) {
    if (p.tag() == kVoiceClickPickerTag)
        currentRow_ = row;
    else
        voicePlayCurrentRow_ = row;
}

void SettingViewController::actionSheet(ZQActionSheet& sheet, int buttonIndex) {
    // Button 0 confirms; any other button leaves the stored value and the row label as they were.
    if (buttonIndex != 0) return;
    if (sheet.tag() == kVoiceClickPickerTag) comfirmTarget();
    if (sheet.tag() == kVoicePlayPickerTag) comfirmVoicePlayType();
}

// Changes the label of the row on screen directly. Reloading the table instead would rebuild the
// nickname field as well. If the table has no cell for the row, nothing is done, and cellForRow
// reads the stored value when it builds one.
void SettingViewController::setVoiceValue(int row, const std::string& text) {
    if (auto cell = std::dynamic_pointer_cast<SettingViewCell>(myTable_->cellForRow({1, row})))
        cell->valueLab()->setText(text);
}

void SettingViewController::comfirmTarget() {
    // Anything but 1 becomes 0, so the index always fits the table of two values.
    const int row = currentRow_ == 1 ? 1 : 0;
    settingStore(kSettingClickTypes[row], kClickTypeKey);
    setVoiceValue(1, settingClickText(row));
}

void SettingViewController::comfirmVoicePlayType() {
    // The row is used as an index into a table of three, so one outside 0 to 2 stores nothing and
    // leaves the label alone.
    if (voicePlayCurrentRow_ < 0 || voicePlayCurrentRow_ > 2) return;
    settingStore(kSettingPlayTypes[voicePlayCurrentRow_], kPlayTypeKey);
    setVoiceValue(0, settingPlayText(voicePlayCurrentRow_));
}

// Nickname and board ---------------------------------------------------------------------------

int SettingViewController::calc_charsetNum(const std::string& text) {
    // Walk the code points and weigh each UTF-16 unit by its non-zero bytes.
    int weight = 0;
    // Worked values: "a" (0x0061) weighs 1, since its high byte is zero, and U+4E2D weighs 2.
    // U+4E00 weighs only 1, because its low byte is zero.
    for (const auto& ch : ui::TextMetrics::characters(text)) {
        // A character that cannot be decoded becomes 0 and adds no weight.
        const char32_t cp = utf8CodePoint(ch).value_or(0);
        auto weigh = [&weight](char32_t unit) { weight += ((unit & 0xFF) != 0) + ((unit >> 8) != 0); };
        // Above 0xFFFF the code point is split into its surrogate pair and both halves are
        // weighed. U+1F600 becomes 0xD83D and 0xDE00, which weigh 2 and 1, so 3 together.
        if (cp >= 0x10000) {
            weigh(0xD800 + ((cp - 0x10000) >> 10));
            weigh(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            weigh(cp);
        }
    }
    return weight;
}

// The weight tested is that of the text before the edit. With four characters of weight 2 the
// field stands at 8, so a fifth is let in; at 10 the next lengthening edit is refused.
bool SettingViewController::shouldChangeCharacters(ui::TextField& field, ui::TextRange range, const std::string& replacement) {
    if (&field != cellTextField_.get()) return MyNavigationViewController::shouldChangeCharacters(field, range, replacement);
    // Only an edit that lengthens the text is weighed, against the text before it.
    if (ui::TextMetrics::utf16Length(replacement) > range.length)
        return calc_charsetNum(field.text()) < kSettingNicknameLimit;
    // Deletions and replacements that are no longer than what they replace pass at any weight, so
    // a full field can still be corrected.
    return true;
}

bool SettingViewController::shouldReturn(ui::TextField& field) {
    // Other text fields are left to the base class, as in shouldChangeCharacters.
    if (&field != cellTextField_.get()) return MyNavigationViewController::shouldReturn(field);
    field.resignFirstResponder();
    saveNickname();
    return true;
}

void SettingViewController::didBeginEditing(ui::TextField& field) {
    // Row 4 of section 2 exists only in the simplified Chinese layout, hence the flag. Between the
    // nickname row and the list's lower edge then lie one row (44), a header (50) and five rows
    // (220), so it ends 314 points up if the list can scroll that far.
    if (&field == cellTextField_.get() && zhHansLanguage_)
        myTable_->scrollToRow({2, 4}, ui::TableViewScrollPosition::Bottom, true);
}

// The board changes at once and the choice is stored afterwards, so the switch takes effect even
// when the value cannot be written.
void SettingViewController::cellSwitchChanged(ui::Switch& sender) {
    auto board = CircleViewBoard::defaultButtonBoard();
    if (sender.isOn()) {
        board->presentBoard();
        settingStore(kSettingCirclePath, kCircleKey);
    } else {
        board->hidBoard();
        // cellForRow compares only with the value for a shown board, so this text simply reads as
        // off there.
        settingStore("CircleViewHid", kCircleKey);
    }
}

void SettingViewController::share() { COShareView::showShareViewContent(recommendationText()); }

// The download address follows the text directly, with no space added, so a translation has to end
// in a way that leads into it.
std::string SettingViewController::recommendationText() {
    return localized("trip_Setting_controller_00013",
                     "我刚刚用岚羽航空手机客户端订了张机票，价格超级给力，客户端超级好用。客户端还能查航班动态、办理登机牌、"
                     "叫出租车、订酒店，在客户端预订还有专享优惠。客户端下载地址：") +
           Url::appendToMWebRootUrl("download.html");
}

// ---- sharing by channel

namespace {
// Each pair is a text key and its Chinese fallback. The entries are matched to the members of
// ShareChannels::Texts by position, so their order must not change.
const ShareChannels::Texts kSettingShareTexts = {
    {"trip_Setting_controller_00027", "您还未安装新浪微博"},
    {"trip_Setting_controller_00020", "您还未安装微信客户端！"},
    {"trip_Setting_controller_00021", "设备不支持短信功能"},
    {"trip_Setting_controller_00022", "设备不支持邮件功能或者邮件未配置"},
    {"trip_Setting_controller_00023", "用户取消发送"},
    {"trip_Setting_controller_00024", "已保存"},
    {"trip_Setting_controller_00025", "已发送"},
    {"trip_Setting_controller_00026", "发送失败"},
};
} // namespace

// Tag 101 here means WeChat, though kVoicePlayPickerTag has the same number. The two do not clash,
// as this method receives only a number from its caller and the picker callbacks read theirs from
// the picker or sheet. An unknown tag does nothing.
void SettingViewController::btnClick(int tag) {
    switch (tag) {
    case kShareWeiboTag: ShareChannels::weibo(recommendationText(), kSettingShareTexts); break;
    case kShareWeChatTag:
        ShareChannels::weChat(recommendationText(), sdk::WeChat::kSceneSession, kSettingShareTexts);
        break;
    case kShareSmsTag: displaySMSComposerSheet(); break;
    case kShareMailTag: displayMailComposerSheet(); break;
    default: break;
    }
}

// The screen also serves as the composer's delegate, and the outcome comes back through
// messageComposeDidFinish.
void SettingViewController::displaySMSComposerSheet() {
    auto self = selfAs<SettingViewController>();
    ShareChannels::sms(recommendationText(), self, self, kSettingShareTexts);
}

void SettingViewController::displayMailComposerSheet() {
    auto self = selfAs<SettingViewController>();
    ShareChannels::mail(recommendationText(), self, self, kSettingShareTexts);
}

// Uses the same texts as the sending side, so the messages before and after composing come from
// one table.
void SettingViewController::mailComposeDidFinish(device::MailComposer& composer, device::MailComposeResult result) {
    ShareChannels::mailFinished(composer, result, kSettingShareTexts);
}

void SettingViewController::messageComposeDidFinish(device::SmsComposer& composer,
                                                    device::MessageComposeResult result) {
    ShareChannels::messageFinished(composer, result, kSettingShareTexts);
}

void SettingViewController::hideView() {
    // Asking for view() could load it just to search it, so a screen not yet loaded is left alone.
    if (!isViewLoaded()) return;
    // Walks a copy, because views are removed on the way. Only direct subviews are looked at, and
    // kVoiceClickPickerTag is also 100, so a view with that tag placed directly here goes too.
    for (const auto& v : std::vector(view()->subviews()))
        if (v->tag() == 100 || v->tag() == 99) v->removeFromSuperview();
}
