#pragma once
// What the scanning screen needs of the view laid over its camera picture: the decoder's
// points as it works, and someone to tell when the person cancels. The application brings the
// overlay itself (the scanning screen asks its factory for one the size of its view).
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/View.h"

namespace device {

class ScanCancelDelegate {
public:
    virtual ~ScanCancelDelegate() = default;
    virtual void cancelled() = 0;
};

class ScanOverlay : public ui::View {
public:
    using ui::View::View;
    // Nothing for a frame that read no code; the code's points when one was read.
    virtual void setPoints(const std::optional<std::vector<ui::Point>>& points) = 0;
    // One possible point of a code, as the decoder finds it.
    virtual void setPoint(ui::Point point) = 0;
    virtual void setCancelDelegate(std::weak_ptr<ScanCancelDelegate> delegate) = 0;
};

// Makes the overlay: frame, cancel shown, one-dimensional mode.
using ScanOverlayFactory = std::function<std::shared_ptr<ScanOverlay>(ui::Rect, bool, bool)>;

} // namespace device
