/*
 * Builds the form from a copy of a person's fields and ends it at most once, by save or cancel.
 * Loading the view sets the title and two buttons and lays out the text from lines(), with the
 * fixed words looked up through said(). Both buttons lead to finish(), which marks the screen
 * finished and tells the delegate; save() goes through the address book first.
 */
#include "platform/device/NewPersonViewController.h"

#include "platform/foundation/Locale.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace device {

namespace {
// The screen is the phone's own: it speaks the device's language, whatever the application's.
// Each word in simplified Chinese, traditional Chinese, Japanese and English.
struct Word {
    const char* hans;
    const char* hant;
    const char* ja;
    const char* en;
};
// The simplified column is the lookup key, so its entries must stay unique and match the literals
// passed to said().
constexpr Word kWords[] = {
    {"姓", "姓", "姓", "Last name"},          {"中间名", "中間名", "ミドルネーム", "Middle name"},
    {"名", "名", "名", "First name"},         {"昵称", "暱稱", "ニックネーム", "Nickname"},
    {"公司", "公司", "会社", "Company"},      {"职位", "職位", "役職", "Job title"},
    {"生日", "生日", "誕生日", "Birthday"},   {"备注", "備註", "メモ", "Notes"},
    {"照片", "照片", "写真", "Photo"},        {"编辑联系人", "編輯聯絡人", "連絡先を編集", "Edit Contact"},
    {"新建联系人", "新增聯絡人", "新規連絡先", "New Contact"}, {"取消", "取消", "キャンセル", "Cancel"},
    {"完成", "完成", "完了", "Done"},
};

std::string said(const char* hans) {
    const auto langs = foundation::Locale::preferredLanguages();
    const std::string lang = langs.empty() ? "zh-Hans" : langs.front();
    for (const auto& w : kWords) {
        if (std::string(w.hans) != hans) continue;
        // The traditional tags must be tested before the plain "zh" prefix, which would match them
        // too: "zh-Hant-TW" takes the second column, "zh-Hans-CN" the first, and "fr" falls
        // through to English.
        if (lang.rfind("zh-Hant", 0) == 0 || lang.rfind("zh-HK", 0) == 0 || lang.rfind("zh-TW", 0) == 0) return w.hant;
        if (lang.rfind("zh", 0) == 0) return w.hans;
        if (lang.rfind("ja", 0) == 0) return w.ja;
        return w.en;
    }
    return hans;
}
} // namespace

NewPersonViewController::NewPersonViewController(AddressBookPerson person) : person_(std::move(person)) {}

std::vector<std::string> NewPersonViewController::lines(const AddressBookPerson& p) {
    std::vector<std::string> out;
    auto add = [&](const std::string& label, const std::string& value) {
        if (!value.empty()) out.push_back(label + " " + value);
    };
    add(said("姓"), p.lastName);
    add(said("中间名"), p.middleName);
    add(said("名"), p.firstName);
    add(said("昵称"), p.nickname);
    add(said("公司"), p.organization);
    add(said("职位"), p.jobTitle);
    for (const auto& v : p.phones) add(v.label, v.value);
    for (const auto& v : p.emails) add(v.label, v.value);
    for (const auto& v : p.urls) add(v.label, v.value);
    for (const auto& a : p.addresses) {
        std::string joined;
        // This list fixes the order of the parts. Missing or empty ones leave no stray comma, so
        // city "Paris" and country "France" alone give "Paris, France".
        for (const char* key : {"street", "city", "state", "zip", "country", "countryCode"}) {
            auto it = a.fields.find(key);
            if (it == a.fields.end() || it->second.empty()) continue;
            joined += (joined.empty() ? "" : ", ") + it->second;
        }
        add(a.label, joined);
    }
    if (p.birthday) add(said("生日"), *p.birthday);
    add(said("备注"), p.note);
    // A photo has no text value, so its word stands alone and bypasses add().
    if (!p.imageData.empty()) out.push_back(said("照片"));
    return out;
}

void NewPersonViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle(said(person_.recordId ? "编辑联系人" : "新建联系人"));
    std::weak_ptr<NewPersonViewController> weak = selfAs<NewPersonViewController>();
    navigationItem().setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(
        said("取消"), ui::BarButtonItemStyle::Plain, [weak] { if (auto self = weak.lock()) self->cancel(); }));
    navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(
        said("完成"), ui::BarButtonItemStyle::Done, [weak] { if (auto self = weak.lock()) self->save(); }));
    // Rows are 24 high with 6 between them, so their tops fall at 10, 40, 70 and so on.
    double y = 10;
    for (const auto& line : lines(person_)) {
        auto label = std::make_shared<ui::Label>(ui::Rect(15, y, view()->bounds().size.width - 30, 24));
        label->setText(line);
        view()->addSubview(label);
        y += 30;
    }
}

void NewPersonViewController::save() {
    if (finished_) return;
    AddressBookPerson saved = person_;
    // A zero record id skips the update and adds; a nonzero one is added only when updatePerson
    // returns false. The new id goes into the copy, so the delegate receives it while person_
    // stays unchanged.
    if (!saved.recordId || !AddressBook::updatePerson(saved)) saved.recordId = AddressBook::addPerson(saved);
    finish(saved);
}

void NewPersonViewController::cancel() {
    if (!finished_) finish(std::nullopt);
}

void NewPersonViewController::finish(const std::optional<AddressBookPerson>& person) {
    // Set before the call, so a save or cancel made from within the delegate does nothing.
    finished_ = true;
    if (auto d = delegate_.lock()) d->newPersonViewControllerDidComplete(*this, person);
}

} // namespace device
