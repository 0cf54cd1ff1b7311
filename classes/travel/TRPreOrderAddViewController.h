#pragma once
// The preset form: the domestic and the outbound preset list as two rows to tick. "确定" hands
// the choice (0 domestic, 1 outbound, 2 both) to the delegate on a background queue while the
// loading indicator shows, then leaves; the saving mark is set before the work is queued, so
// a second touch never seeds the presets twice.
#include <memory>

#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/ImageView.h"

class TRPreOrderAddDelegate {
public:
    virtual ~TRPreOrderAddDelegate() = default;
    // Called on a background queue.
    virtual void onSavePreOrder(int choice) = 0;
};

class TRPreOrderAddViewController : public MyNavigationViewController {
public:
    TRPreOrderAddViewController();
    std::string className() const override { return "TRPreOrderAddViewController"; }
    void viewDidLoad() override;

    void onCheckClick(int tag);
    void onSave();
    bool isConfirm() const { return isConfirm_; }

    std::weak_ptr<TRPreOrderAddDelegate> delegate;
    std::shared_ptr<ui::View> viewFirst, viewSecond;
    std::shared_ptr<ui::ImageView> imageViewCheck1, imageViewCheck2;

private:
    bool bCheck1_ = false, bCheck2_ = false, isConfirm_ = false;
};
