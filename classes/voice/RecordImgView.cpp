/*
 * Shows the input volume as one of eight pictures. create() must be used rather than the bare
 * constructor, because build() loads the pictures and makes the image view that
 * setVolumeImgByVolume writes to.
 */
#include "classes/voice/RecordImgView.h"

#include "platform/ui/Label.h"

std::shared_ptr<RecordImgView> RecordImgView::create(ui::Rect frame) {
    auto v = std::make_shared<RecordImgView>(frame);
    v->build();
    return v;
}

void RecordImgView::build() {
    // Passes the frame through the override, which the base constructor cannot reach, so the size
    // becomes 220 x 160 whatever the caller gave.
    setFrame(frame());
    setBackgroundColor(ui::Color{0, 0.1, 0.2, 0.8});
    layer().setCornerRadius(6);
    setClipsToBounds(true);
    for (int i = 1; i <= 8; ++i) volumeImgs_.push_back(ui::Image::named("RecordImg" + std::to_string(i) + ".png"));
    showImg_ = std::make_shared<ui::ImageView>(ui::Rect{0, 20, 220, 100});
    showImg_->setImage(volumeImgs_[0]);
    addSubview(showImg_);
    auto label = std::make_shared<ui::Label>(ui::Rect{0, 120, 220, 40});
    label->setBackgroundColor(ui::Color::clear());
    label->setTextColor(ui::Color::white());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText("正在聆听");
    addSubview(label);
}

void RecordImgView::setFrame(ui::Rect frame) { View::setFrame({frame.origin, {220, 160}}); }

// Below 10, negatives included, gives 1; 37 gives 1 + 3 = 4, 49 gives 5, 64 gives 6, 79 gives 7,
// and 80 or more gives 8.
int RecordImgView::levelForVolume(int volume) {
    if (volume < 50) return volume <= 9 ? 1 : 1 + volume / 10;
    if (volume < 65) return 6;
    return volume < 80 ? 7 : 8;
}

void RecordImgView::setVolumeImgByVolume(int volume) { showImg_->setImage(volumeImgs_[levelForVolume(volume) - 1]); }
