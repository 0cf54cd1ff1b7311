#pragma once
// Told by a CacheImageView when its picture is ready.
#include <string>

class CacheImageViewDelegate {
public:
    virtual ~CacheImageViewDelegate() = default;
    // A picture for the URL is on screen (from the cache) or has just been stored in it.
    virtual void cacheImageViewDidFinishLoading(const std::string& url) = 0;
    // A downloaded picture was decoded and shown; its size lets the owner resize the view.
    virtual void reloadImageWithSize(double width, double height) = 0;
};
