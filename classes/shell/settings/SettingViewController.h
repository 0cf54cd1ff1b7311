#pragma once
// The settings screen: interface language and display currency; in simplified Chinese also the
// voice assistant (reading voice, how voice input starts, the nickname it uses, the floating
// board switch); then rating, the official microblog, feedback, sharing, the introduction of
// new features and clearing the cache. The sections are decided once, when the screen loads.
// The host's currency list is asked for once per screen; until it answers, the currency row
// shows a spinner and ignores taps.
#include <memory>
#include <string>
#include <vector>

#include "classes/common/Money.h"
#include "classes/common/MoneySymbol.h"
#include "classes/common/controls/ZQActionSheet.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/device/MailComposer.h"
#include "platform/device/SmsComposer.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TableView.h"

namespace ui {
class Switch;
class TextField;
} // namespace ui

class SettingViewController : public MyNavigationViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public ui::PickerViewDataSource,
                              public ui::PickerViewDelegate,
                              public ZQActionSheetDelegate,
                              public device::MailComposerDelegate,
                              public device::SmsComposerDelegate {
public:
    static constexpr int kVoiceClickPickerTag = 100;
    static constexpr int kVoicePlayPickerTag = 101;
    static constexpr double kHeaderHeight = 50;
    // User-defaults keys shared with the voice assistant and the floating board.
    static constexpr const char* kPlayTypeKey = "VoiceAssistantPlayType";
    static constexpr const char* kClickTypeKey = "VoiceAssistantClickType";
    static constexpr const char* kNicknameKey = "VoiceAssistantNickname";
    static constexpr const char* kCircleKey = "CircleViewIsOn";

    explicit SettingViewController(std::string nibName = "SettingViewController");
    std::string className() const override { return "SettingViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void centerViewClicked() override;

    // Table.
    int numberOfSections(ui::TableView& t) override;
    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForHeader(ui::TableView& t, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& t, int section) override;
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

    // Voice pickers and their sheets.
    int numberOfComponents(ui::PickerView& p) override;
    int numberOfRows(ui::PickerView& p, int component) override;
    std::string titleForRow(ui::PickerView& p, int row, int component) override;
    void didSelectRow(ui::PickerView& p, int row, int component) override;
    void actionSheet(ZQActionSheet& sheet, int buttonIndex) override;
    void addVoicePlayTypePickView();
    void addVoiceClickTypePickView();
    void comfirmTarget();
    void comfirmVoicePlayType();

    // Nickname field and board switch.
    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range, const std::string& replacement) override;
    bool shouldReturn(ui::TextField& field) override;
    void didBeginEditing(ui::TextField& field) override;
    void cellSwitchChanged(ui::Switch& sender);
    // Weight of a nickname: the non-zero bytes of its UTF-16 form.
    static int calc_charsetNum(const std::string& text);

    void share();
    // Sharing the recommendation through one channel, named by the button's tag.
    static constexpr int kShareWeChatTag = 101, kShareSmsTag = 102, kShareWeiboTag = 103, kShareMailTag = 104;
    void btnClick(int tag);
    void displaySMSComposerSheet();
    void displayMailComposerSheet();
    void mailComposeDidFinish(device::MailComposer& composer, device::MailComposeResult result) override;
    void messageComposeDidFinish(device::SmsComposer& composer, device::MessageComposeResult result) override;
    // Takes away the screen's views tagged 100 or 99.
    void hideView();
    // The recommendation text shared from this screen.
    static std::string recommendationText();

    // What the screen holds, for its openers.
    std::shared_ptr<ui::TableView> myTable() const { return myTable_; }
    const std::vector<std::vector<std::string>>& arrData() const { return arrData_; }
    bool zhHansLanguage() const { return zhHansLanguage_; }
    const std::string& languageStr() const { return languageStr_; }
    const std::string& moneyTypeStr() const { return moneyTypeStr_; }
    bool ifMoneyOK() const { return ifMoneyOK_; }
    bool ifMoneyRequestOK() const { return ifMoneyRequestOK_; }
    const std::vector<Money>& moneyArrByHttp() const { return moneyArrByHttp_; }
    std::shared_ptr<ui::TextField> cellTextField() const { return cellTextField_; }
    std::shared_ptr<ui::Switch> cellSwitch() const { return cellSwitch_; }

private:
    void requestMoneys();
    void handleRow(ui::IndexPath ip);
    void openCurrencyPicker();
    void saveNickname();
    void refillNickname();
    void endNicknameEditing();
    void showVoiceSheet(int tag, const std::string& title, int currentRow);
    void setVoiceValue(int row, const std::string& text);
    int aboutSection() const { return zhHansLanguage_ ? 2 : 1; }

    std::shared_ptr<ui::TableView> myTable_;
    std::vector<std::vector<std::string>> arrData_;
    bool zhHansLanguage_ = false;
    std::string languageStr_;
    std::string moneyTypeStr_;
    std::shared_ptr<MoneySymbol> moneySymbol_;
    std::vector<Money> moneyArrByHttp_;
    bool ifMoneyOK_ = false;
    bool ifMoneyRequestOK_ = false;
    int currentRow_ = 0;
    int voicePlayCurrentRow_ = 0;
    std::shared_ptr<ui::TextField> cellTextField_;
    std::shared_ptr<ui::Switch> cellSwitch_;
    std::shared_ptr<ui::PickerView> customPickerView_;
    std::shared_ptr<ZQActionSheet> voiceClickTypeSheet_;
    std::shared_ptr<ui::PickerView> customVoicePlayPickerView_;
    std::shared_ptr<ZQActionSheet> voicePlayClickTypeSheet_;
};
