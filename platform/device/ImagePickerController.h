#pragma once
// The platform's picture picker. The client chooses a source (the photo library, the saved
// photos or the camera) and presents it; the person then takes the picture on offer ("使用照片")
// or cancels ("取消"), through the driver, and the delegate hears the original picture and, when
// editing is allowed, the part the person cropped; the delegate dismisses the picker. What the
// device has is settable: whether there is a camera, the camera permission, and the one picture
// the library and the camera offer with its crop (tests set it; the lanyu program offers a
// sample picture). A device without that picture offers only "取消".
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Image.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/ViewController.h"

namespace device {

enum class ImagePickerSourceType { PhotoLibrary, Camera, SavedPhotosAlbum };
enum class CameraAuthorizationStatus { NotDetermined, Restricted, Denied, Authorized };

class ImagePickerController;

class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    // `original` as taken; `edited` the cropped part (the original when editing is off).
    virtual void didFinishPickingImage(ImagePickerController& /*picker*/, const foundation::Image& /*original*/,
                                       const foundation::Image& /*edited*/) {}
    virtual void didCancel(ImagePickerController& /*picker*/) {}
};

class ImagePickerController : public ui::ViewController {
public:
    static constexpr const char* kUseTitle = "使用照片";
    static constexpr const char* kCancelTitle = "取消";

    ImagePickerController() = default;
    std::string className() const override { return "ImagePickerController"; }

    // The library and the saved photos are always there; the camera when the device has one.
    static bool isSourceTypeAvailable(ImagePickerSourceType source);
    static void setCameraAvailable(bool available); // default: no camera
    static CameraAuthorizationStatus cameraAuthorizationStatus();
    static void setCameraAuthorizationStatus(CameraAuthorizationStatus status); // default: NotDetermined
    // The picture on offer and the part of it a crop keeps (an empty rectangle keeps it whole).
    static void setDevicePicture(std::optional<foundation::Image> picture, ui::Rect crop = {});
    static std::optional<foundation::Image> devicePicture();
    static void reset();

    ImagePickerSourceType sourceType() const { return source_; }
    void setSourceType(ImagePickerSourceType s) { source_ = s; }
    bool allowsEditing() const { return allowsEditing_; }
    void setAllowsEditing(bool on) { allowsEditing_ = on; }
    void setDelegate(const std::shared_ptr<ImagePickerControllerDelegate>& d) { delegate_ = d; }

    void viewDidLoad() override;
    // The person's choices (also what the two buttons do).
    void usePicture();
    void cancel();

    // The part of `picture` inside `crop` (clipped to the picture); the whole picture when the
    // rectangle is empty or lies outside.
    static foundation::Image cropped(const foundation::Image& picture, ui::Rect crop);

private:
    ImagePickerSourceType source_ = ImagePickerSourceType::PhotoLibrary;
    bool allowsEditing_ = false;
    std::weak_ptr<ImagePickerControllerDelegate> delegate_;
};

} // namespace device
