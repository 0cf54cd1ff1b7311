#pragma once
// The airline logos of the airport guide: a CacheImageView's twin on the same cache files, so
// a picture loaded by either is found by the other. It lays itself out again after showing a
// cached logo.
#include <memory>

#include "classes/common/controls/LogoImageViewDelegate.h"
#include "classes/common/controls/RemoteImageView.h"

class LogoImageView : public RemoteImageView {
public:
    static std::shared_ptr<LogoImageView> initWithImage(const ui::Image& placeholder, ui::Rect frame);
    std::string className() const override { return "LogoImageView"; }

    std::shared_ptr<LogoImageViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<LogoImageViewDelegate>& d) { delegate_ = d; }

    explicit LogoImageView(ui::Rect frame) : RemoteImageView(frame) {}

protected:
    void notifyFinishedLoading(const std::string& url) override;
    void notifyImageSize(double width, double height) override;
    void didShowCachedImage() override { setNeedsLayout(); }

private:
    std::weak_ptr<LogoImageViewDelegate> delegate_;
};
