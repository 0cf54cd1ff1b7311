#pragma once
// What a named cache file holds: a picture for the image type, a value (bytes, text,
// dictionary or array) for the other types.
#include <variant>

#include "platform/foundation/Image.h"
#include "platform/foundation/Value.h"

class CacheObject {
public:
    explicit CacheObject(foundation::Value value) : v_(std::move(value)) {}
    explicit CacheObject(foundation::Image image) : v_(std::move(image)) {}

    const foundation::Value* value() const { return std::get_if<foundation::Value>(&v_); }
    const foundation::Image* image() const { return std::get_if<foundation::Image>(&v_); }

private:
    std::variant<foundation::Value, foundation::Image> v_;
};
