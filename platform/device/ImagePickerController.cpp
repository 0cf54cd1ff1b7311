/*
 * Shows the device's one picture and reports the person's choice to a delegate. The static setters
 * fill a process-wide, mutex-guarded record; viewDidLoad reads it once to decide which controls to
 * build, and usePicture reads it again when the choice is made. Both choices end in a delegate
 * call and leave the picker on screen, so closing it is up to the delegate.
 */
#include "platform/device/ImagePickerController.h"

#include <algorithm>
#include <mutex>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace device {
namespace {
// The settable state of the device, shared by all pickers; the mutex guards every other field.
struct PickerDevice {
    std::mutex mutex;
    bool camera = false;
    CameraAuthorizationStatus permission = CameraAuthorizationStatus::NotDetermined;
    std::optional<foundation::Image> picture;
    ui::Rect crop;
};

PickerDevice& pickerDevice() {
    static PickerDevice d;
    return d;
}
} // namespace

bool ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType source) {
    if (source != ImagePickerSourceType::Camera) return true;
    std::lock_guard lock(pickerDevice().mutex);
    return pickerDevice().camera;
}

void ImagePickerController::setCameraAvailable(bool available) {
    std::lock_guard lock(pickerDevice().mutex);
    pickerDevice().camera = available;
}

CameraAuthorizationStatus ImagePickerController::cameraAuthorizationStatus() {
    std::lock_guard lock(pickerDevice().mutex);
    return pickerDevice().permission;
}

void ImagePickerController::setCameraAuthorizationStatus(CameraAuthorizationStatus status) {
    std::lock_guard lock(pickerDevice().mutex);
    pickerDevice().permission = status;
}

void ImagePickerController::setDevicePicture(std::optional<foundation::Image> picture, ui::Rect crop) {
    std::lock_guard lock(pickerDevice().mutex);
    pickerDevice().picture = std::move(picture);
    pickerDevice().crop = crop;
}

std::optional<foundation::Image> ImagePickerController::devicePicture() {
    std::lock_guard lock(pickerDevice().mutex);
    return pickerDevice().picture;
}

void ImagePickerController::reset() {
    std::lock_guard lock(pickerDevice().mutex);
    pickerDevice().camera = false;
    pickerDevice().permission = CameraAuthorizationStatus::NotDetermined;
    pickerDevice().picture.reset();
    pickerDevice().crop = {};
}

foundation::Image ImagePickerController::cropped(const foundation::Image& picture, ui::Rect crop) {
    // The crop is cut to whole pixels inside the picture. For a 100 x 80 picture and a crop at
    // (-10, 20) sized 50 x 100, x runs from 0 to 40 and y from 20 to 80, giving 40 x 60.
    const int x0 = std::max(0, static_cast<int>(crop.origin.x));
    const int y0 = std::max(0, static_cast<int>(crop.origin.y));
    const int x1 = std::min(picture.width(), static_cast<int>(crop.origin.x + crop.size.width));
    const int y1 = std::min(picture.height(), static_cast<int>(crop.origin.y + crop.size.height));
    // Covers the default empty crop as well as one wholly outside the picture; going on would give
    // a zero or negative size to reserve.
    if (x1 <= x0 || y1 <= y0) return picture;
    const int w = x1 - x0, h = y1 - y0;
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    const auto& source = picture.pixels();
    for (int y = y0; y < y1; ++y) {
        // Start of the kept part of this row, at four bytes per pixel: with width 100, y = 20 and
        // x0 = 5 the offset is (2000 + 5) * 4 = 8020.
        const auto row = source.begin() + (static_cast<std::ptrdiff_t>(y) * picture.width() + x0) * 4;
        rgba.insert(rgba.end(), row, row + static_cast<std::ptrdiff_t>(w) * 4);
    }
    return foundation::Image(w, h, std::move(rgba));
}

void ImagePickerController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    auto root = view();
    const double width = root->bounds().width();
    root->setBackgroundColor(ui::Color::black());
    // The button actions hold the picker weakly: the picker owns the view, the view its buttons,
    // and a strong pointer in an action would close a cycle that never frees.
    std::weak_ptr<ImagePickerController> weak = selfAs<ImagePickerController>();

    auto heading = std::make_shared<ui::Label>(ui::Rect(70, 20, width - 140, 44));
    heading->setText(source_ == ImagePickerSourceType::Camera ? "相机" : "照片");
    heading->setTextColor(ui::Color::white());
    heading->setTextAlignment(ui::TextAlignment::Center);
    root->addSubview(heading);

    auto cancelButton = std::make_shared<ui::Button>(ui::Rect(0, 20, 70, 44));
    cancelButton->setTitle(kCancelTitle);
    cancelButton->addAction(ui::TouchUpInside, [weak] {
        if (auto self = weak.lock()) self->cancel();
    });
    root->addSubview(cancelButton);

    const auto picture = devicePicture();
    // Without a picture the screen ends here, with the heading and the cancel button alone.
    if (!picture) return;
    auto shown = std::make_shared<ui::ImageView>(ui::Rect(10, 80, width - 20, width - 20));
    shown->setImage(*picture);
    root->addSubview(shown);
    auto use = std::make_shared<ui::Button>(ui::Rect(width - 90, 20, 90, 44));
    use->setTitle(kUseTitle);
    use->addAction(ui::TouchUpInside, [weak] {
        if (auto self = weak.lock()) self->usePicture();
    });
    root->addSubview(use);
}

void ImagePickerController::usePicture() {
    ui::Rect crop;
    std::optional<foundation::Image> picture;
    {
        // Picture and crop are copied under one lock so that they belong together. The lock is
        // gone before the delegate is called, because a delegate that asks for devicePicture or
        // the camera permission would otherwise lock the same mutex twice.
        std::lock_guard lock(pickerDevice().mutex);
        picture = pickerDevice().picture;
        crop = pickerDevice().crop;
    }
    // The picture may have been taken away since the screen was built; the delegate then hears a
    // cancel instead of an empty result.
    if (!picture) return cancel();
    const auto edited = allowsEditing_ ? cropped(*picture, crop) : *picture;
    if (auto d = delegate_.lock()) d->didFinishPickingImage(*this, *picture, edited);
}

void ImagePickerController::cancel() {
    if (auto d = delegate_.lock()) d->didCancel(*this);
}

} // namespace device
