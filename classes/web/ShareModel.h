#pragma once
// One target of the share panel: its shown name (also what the panel dispatches on), the file
// name of its picture, and the text it sends. Fixed when made.
#include <string>

class ShareModel {
public:
    ShareModel(std::string nameItem, std::string imageItem, std::string contentItem)
        : nameItem_(std::move(nameItem)), imageItem_(std::move(imageItem)), contentItem_(std::move(contentItem)) {}
    static ShareModel initWith(std::string name, std::string image, std::string content) {
        return ShareModel(std::move(name), std::move(image), std::move(content));
    }

    const std::string& nameItem() const { return nameItem_; }
    const std::string& imageItem() const { return imageItem_; }
    const std::string& contentItem() const { return contentItem_; }

private:
    std::string nameItem_;
    std::string imageItem_;
    std::string contentItem_;
};
