#pragma once
// A remote picture with a placeholder and the shared disk cache (banner pages, special-fare
// and shopping screens).
#include <memory>

#include "classes/common/controls/CacheImageViewDelegate.h"
#include "classes/common/controls/RemoteImageView.h"

class CacheImageView : public RemoteImageView {
public:
    // White background, the placeholder shown, the spinner in place but not yet spinning.
    static std::shared_ptr<CacheImageView> initWithImage(const ui::Image& placeholder, ui::Rect frame);
    std::string className() const override { return "CacheImageView"; }

    std::shared_ptr<CacheImageViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<CacheImageViewDelegate>& d) { delegate_ = d; }

    explicit CacheImageView(ui::Rect frame) : RemoteImageView(frame) {}

protected:
    void notifyFinishedLoading(const std::string& url) override;
    void notifyImageSize(double width, double height) override;

private:
    std::weak_ptr<CacheImageViewDelegate> delegate_;
};
