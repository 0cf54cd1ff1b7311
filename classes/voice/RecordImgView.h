#pragma once
// The listening overlay shown while recording: always 220 x 160 at the origin it is given,
// with one of eight level images chosen by the input volume and a fixed "listening" label.
#include <memory>
#include <vector>

#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

class RecordImgView : public ui::View {
public:
    static std::shared_ptr<RecordImgView> create(ui::Rect frame);
    explicit RecordImgView(ui::Rect frame) : View(frame) {}
    std::string className() const override { return "RecordImgView"; }
    void setFrame(ui::Rect frame) override;

    void setVolumeImgByVolume(int volume);
    // 1 to 8: the level image a volume shows.
    static int levelForVolume(int volume);
    std::shared_ptr<ui::ImageView> showImg() const { return showImg_; }

private:
    void build();
    std::vector<ui::Image> volumeImgs_;
    std::shared_ptr<ui::ImageView> showImg_;
};
