#pragma once
// Told by a LogoImageView when its logo is ready (the same calls as CacheImageViewDelegate).
#include <string>

class LogoImageViewDelegate {
public:
    virtual ~LogoImageViewDelegate() = default;
    virtual void cacheImageViewDidFinishLoading(const std::string& url) = 0;
    virtual void reloadImageWithSize(double width, double height) = 0;
};
