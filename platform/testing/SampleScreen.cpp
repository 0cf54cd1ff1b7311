/*
 * Builds the controls in viewDidLoad and then serves as data source and delegate, so the table,
 * the text fields and the confirming alert all call back into this one object. Choosing a row
 * pushes a detail screen. Submitting checks the name, then the phone number, and stops with an
 * alert at the first that fails. When both pass it asks for confirmation, and the status label
 * changes only on that alert's answer.
 */
#include "platform/testing/SampleScreen.h"

#include "platform/testing/SampleDetailScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextMetrics.h"

namespace ui::testing {

namespace {
struct City {
    const char* name;
    const char* code;
};
constexpr City kCities[] = {{"北京", "PEK"}, {"上海", "SHA"}, {"广州", "CAN"}};
constexpr int kPhoneLength = 11;
} // namespace

void SampleScreen::viewDidLoad() {
    setTitle("示例");
    auto v = view();
    auto self = std::dynamic_pointer_cast<SampleScreen>(shared_from_this());

    table_ = std::make_shared<TableView>(Rect(0, 64, 320, 200), TableViewStyle::Plain);
    table_->setDataSource(self);
    table_->setDelegate(self);
    v->addSubview(table_);

    auto nameLabel = std::make_shared<Label>(Rect(15, 280, 60, 30));
    nameLabel->setText("姓名");
    v->addSubview(nameLabel);
    name_ = std::make_shared<TextField>(Rect(80, 280, 225, 30));
    name_->setPlaceholder("请输入姓名");
    name_->setReturnKeyType(ReturnKeyType::Next);
    name_->setDelegate(self);
    v->addSubview(name_);

    auto phoneLabel = std::make_shared<Label>(Rect(15, 320, 60, 30));
    phoneLabel->setText("手机号");
    v->addSubview(phoneLabel);
    phone_ = std::make_shared<TextField>(Rect(80, 320, 225, 30));
    phone_->setPlaceholder("请输入手机号");
    phone_->setKeyboardType(KeyboardType::NumberPad);
    phone_->setReturnKeyType(ReturnKeyType::Done);
    phone_->setDelegate(self);
    v->addSubview(phone_);

    auto submitButton = std::make_shared<Button>(Rect(15, 370, 290, 44));
    submitButton->setTitle("提交");
    // The action lives in a button under the view this screen owns, so it holds the screen weakly;
    // a strong pointer would close a cycle that keeps both alive.
    std::weak_ptr<ViewController> weak = shared_from_this() ? selfAs<ViewController>() : nullptr;
    submitButton->addAction(TouchUpInside, [weak] {
        if (auto s = std::static_pointer_cast<SampleScreen>(weak.lock())) s->submit();
    });
    v->addSubview(submitButton);

    status_ = std::make_shared<Label>(Rect(15, 424, 290, 30));
    v->addSubview(status_);
}

int SampleScreen::numberOfRows(TableView&, int) { return static_cast<int>(std::size(kCities)); }

std::string SampleScreen::titleForHeader(TableView&, int) { return "城市"; }

std::shared_ptr<TableViewCell> SampleScreen::cellForRow(TableView& t, IndexPath ip) {
    // A reused cell may still carry another row's texts, so both labels are set again below
    // whether or not the cell is new.
    auto cell = t.dequeueReusableCell("CityCell");
    if (!cell) cell = std::make_shared<TableViewCell>(TableViewCellStyle::Value1, "CityCell");
    const City& c = kCities[ip.row];
    cell->textLabel()->setText(c.name);
    cell->detailTextLabel()->setText(c.code);
    cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
    return cell;
}

void SampleScreen::didSelectRow(TableView& t, IndexPath ip) {
    t.deselectRow(ip, true);
    const City& c = kCities[ip.row];
    auto detail = std::make_shared<SampleDetailScreen>(c.name, c.code);
    if (auto nav = navigationController()) nav->push(detail, true);
}

bool SampleScreen::shouldReturn(TextField& f) {
    if (&f == name_.get()) phone_->becomeFirstResponder();
    else f.resignFirstResponder();
    return true;
}

// Limits the phone field only. Text with any byte outside 0 to 9 is refused whole, pasted text
// included, while a deletion passes the loop because its text is empty. The length is judged as it
// would be after the edit: with 11 digits held, replacing 2 by 3 gives 12 and is refused.
bool SampleScreen::shouldChangeCharacters(TextField& f, TextRange range, const std::string& text) {
    if (&f != phone_.get()) return true;
    for (char ch : text)
        if (ch < '0' || ch > '9') return false;
    return TextMetrics::utf16Length(f.text()) - range.length + TextMetrics::utf16Length(text) <= kPhoneLength;
}

void SampleScreen::submit() {
    view()->endEditing(true);
    auto self = std::dynamic_pointer_cast<SampleScreen>(shared_from_this());
    if (name_->text().empty()) {
        std::make_shared<AlertView>("提示", "请输入姓名", std::weak_ptr<AlertViewDelegate>(), "确定")->show();
        return;
    }
    // The field's own check only caps the length, so a number that is too short is caught here.
    if (TextMetrics::utf16Length(phone_->text()) != kPhoneLength) {
        std::make_shared<AlertView>("提示", "请输入11位手机号", std::weak_ptr<AlertViewDelegate>(), "确定")->show();
        return;
    }
    auto confirm = std::make_shared<AlertView>("确认提交", "姓名：" + name_->text(),
                                               std::weak_ptr<AlertViewDelegate>(self), "取消",
                                               std::vector<std::string>{"确定"});
    confirm->setTag(1);
    confirm->show();
}

// Only the confirming alert carries tag 1 and this delegate; cancelling it leaves the status as it
// was.
void SampleScreen::clickedButtonAtIndex(AlertView& a, int index) {
    if (a.tag() == 1 && index == a.firstOtherButtonIndex()) status_->setText("已提交：" + name_->text());
}

} // namespace ui::testing
