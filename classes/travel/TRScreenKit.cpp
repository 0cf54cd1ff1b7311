/*
 * Builds interface pieces that the checklist screens place in their own views, shows the alerts
 * about the store, and keeps two flags in a settings dictionary. Builders such as
 * addProgressRings() hand back what they made, so that a screen can go on setting it. The
 * dictionary is loaded and saved as a whole, so changing one flag means reading it, setting the
 * key and writing everything back.
 */
#include "classes/travel/TRScreenKit.h"

#include <filesystem>

#include "classes/common/CacheUtil.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/Notify.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Device.h"

namespace travelui {

std::shared_ptr<ui::Button> setRightButton(ui::ViewController& screen, const std::string& title, double width,
                                           double height, std::function<void()> action) {
    auto button = std::make_shared<ui::Button>(ui::Rect(0, 0, width, height));
    button->setTitle(title);
    button->setTitleColor(ui::Color::white());
    button->titleLabel()->setFont(ui::Font::system(16));
    button->setExclusiveTouch(true);
    button->addAction(ui::TouchUpInside, std::move(action));
    screen.navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(button));
    return button;
}

void showDeleteSheet(ui::ViewController& screen, const std::shared_ptr<ui::ActionSheetDelegate>& delegate,
                     const std::string& title, const std::string& cancel, const std::string& destructive) {
    auto sheet = std::make_shared<ui::ActionSheet>(title, delegate, cancel, destructive);
    sheet->showInView(screen.view());
}

ProgressRings addProgressRings(ui::View& into) {
    auto faint = std::make_shared<ui::ProgressRing>(ui::Rect(5, 34, 82, 82));
    // Track and progress share one colour, so this ring looks like a full circle whatever its
    // progress.
    faint->setTrackColor(ui::Color::white());
    faint->setProgressColor(ui::Color::white());
    faint->setAlpha(0.4);
    auto arc = std::make_shared<ui::ProgressRing>(ui::Rect(5, 34, 83, 83));
    // The clear track lets the faint ring show where the arc has not reached; the arc is added
    // second so that it lies on top.
    arc->setTrackColor(ui::Color::clear());
    arc->setProgressColor(ui::Color::white());
    into.addSubview(faint);
    into.addSubview(arc);
    return {faint, arc};
}

ui::Font thingCountFont() {
    return ui::Device::systemVersionNumber() >= 7 ? ui::Font::named("HelveticaNeue-Thin", 50) : ui::Font::system(50);
}

ui::Image taskLeftShade(double verticalCap) {
    return ui::Image::named("tr_task_left_bg").stretchable(ui::CapInsets{verticalCap, 1, verticalCap, 15});
}

// Passing the result through lets a caller wrap a store call and branch on it in one expression.
bool tellIfNotStored(bool stored) {
    if (!stored) Notify::showAlertDialog({}, localized("trip_store_failure_01002", "未能保存，请检查存储空间后重试"));
    return stored;
}

void tellStoreUnreadable() {
    Notify::showAlertDialog({}, localized("trip_store_failure_01001", "旅行清单无法读取，请稍后再试"));
}

namespace {
constexpr const char* kSettingsFile = "TravelList.plist";
constexpr int kDictionaryType = 3;

// When nothing is stored, or the content is not a dictionary, the result is empty and the keys
// count as unset.
foundation::Value::Dictionary readSettings() {
    auto stored = CacheUtil::selectData(kSettingsFile, kDictionaryType, false);
    if (stored && stored->value() && stored->value()->dictionary()) return *stored->value()->dictionary();
    return {};
}

void writeSettings(foundation::Value::Dictionary d) {
    CacheUtil::saveData(CacheObject(foundation::Value(std::move(d))), kSettingsFile, kDictionaryType, false);
}
} // namespace

bool travelListSettingsExist() {
    // With the error code the check does not throw; a path that cannot be examined counts as
    // absent.
    std::error_code ec;
    return std::filesystem::exists(foundation::Sandbox::documents() / kSettingsFile, ec);
}

// Starts from a new dictionary, so other keys in the file are dropped, unlike in
// markTipPanleShown().
void saveTravelListSettings(bool preTravle, bool tipPanle) {
    writeSettings({{"PreTravle", foundation::Value(preTravle)}, {"TipPanle", foundation::Value(tipPanle)}});
}

bool tipPanleShown() {
    auto d = readSettings();
    auto it = d.find("TipPanle");
    // A missing key or a value that is not a boolean counts as not shown.
    return it != d.end() && it->second.boolean() && *it->second.boolean();
}

void markTipPanleShown() {
    auto d = readSettings();
    d["TipPanle"] = foundation::Value(true);
    writeSettings(std::move(d));
}

} // namespace travelui
