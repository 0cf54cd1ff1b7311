#pragma once
// One chat bubble: the traveller's words (content type 0) on the right-hand image in white, an
// answer (any other type) on the left-hand image; the bubble sizes itself to the text measured
// for a width of 290. Drawing a new text replaces the old one.
#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

class TextView : public ui::View {
public:
    static std::shared_ptr<TextView> create(ui::Rect frame);
    explicit TextView(ui::Rect frame) : View(frame) {}
    std::string className() const override { return "VoiceTextView"; }

    void setContent(const std::string& text, int contentType);
    std::shared_ptr<ui::View> bubbleView() const { return bubbleView_; }
    // A bubble picture stretched by its middle point: its caps are half its width and height.
    static ui::Image bubblePicture(const std::string& name);

private:
    void bubbleView(const std::string& text, bool fromSelf, const std::shared_ptr<ui::View>& container);
    std::shared_ptr<ui::View> bubbleView_;
};
