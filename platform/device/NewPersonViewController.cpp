#include "platform/device/NewPersonViewController.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace device {

NewPersonViewController::NewPersonViewController(AddressBookPerson person) : person_(std::move(person)) {}

std::vector<std::string> NewPersonViewController::lines(const AddressBookPerson& p) {
    std::vector<std::string> out;
    auto add = [&](const std::string& label, const std::string& value) {
        if (!value.empty()) out.push_back(label + " " + value);
    };
    add("姓", p.lastName);
    add("中间名", p.middleName);
    add("名", p.firstName);
    add("昵称", p.nickname);
    add("公司", p.organization);
    add("职位", p.jobTitle);
    for (const auto& v : p.phones) add(v.label, v.value);
    for (const auto& v : p.emails) add(v.label, v.value);
    for (const auto& v : p.urls) add(v.label, v.value);
    for (const auto& a : p.addresses) {
        std::string joined;
        for (const char* key : {"street", "city", "state", "zip", "country", "countryCode"}) {
            auto it = a.fields.find(key);
            if (it == a.fields.end() || it->second.empty()) continue;
            joined += (joined.empty() ? "" : ", ") + it->second;
        }
        add(a.label, joined);
    }
    if (p.birthday) add("生日", *p.birthday);
    add("备注", p.note);
    if (!p.imageData.empty()) out.push_back("照片");
    return out;
}

void NewPersonViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle(person_.recordId ? "编辑联系人" : "新建联系人");
    std::weak_ptr<NewPersonViewController> weak = selfAs<NewPersonViewController>();
    navigationItem().setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(
        "取消", ui::BarButtonItemStyle::Plain, [weak] { if (auto self = weak.lock()) self->cancel(); }));
    navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(
        "完成", ui::BarButtonItemStyle::Done, [weak] { if (auto self = weak.lock()) self->save(); }));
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
    if (!saved.recordId || !AddressBook::updatePerson(saved)) saved.recordId = AddressBook::addPerson(saved);
    finish(saved);
}

void NewPersonViewController::cancel() {
    if (!finished_) finish(std::nullopt);
}

void NewPersonViewController::finish(const std::optional<AddressBookPerson>& person) {
    finished_ = true;
    if (auto d = delegate_.lock()) d->newPersonViewControllerDidComplete(*this, person);
}

} // namespace device
