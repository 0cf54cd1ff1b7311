#pragma once
// A row of the checklists home: the list's name on a sliding content view. A left swipe slides
// it 130 points to reveal "重命名" and "删除"; a right swipe slides it back; a tap opens the list.
// Renaming enables the name field; the return key hands the typed name to the delegate (an
// empty one is refused). The row only reports; the screen decides.
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

class TROrderListTableViewCellDelegate {
public:
    virtual ~TROrderListTableViewCellDelegate() = default;
    virtual void didSingleClickCell(ui::IndexPath ip) = 0;
    virtual void didCellRightViewShow(ui::IndexPath ip) = 0;
    virtual void didCellRightViewHidden(ui::IndexPath ip) = 0;
    virtual void didBeginEdit(ui::IndexPath ip) = 0;
    virtual void didRenameOrderListCell(ui::IndexPath ip, const std::string& name) = 0;
    virtual void didDeleteCell(ui::IndexPath ip) = 0;
    virtual void renameEmpty() = 0;
};

class TROrderListTableViewCell : public ui::TableViewCell,
                                 public ui::GestureRecognizerDelegate,
                                 public ui::TextFieldDelegate {
public:
    static constexpr double kPanelWidth = 130, kRowWidth = 320, kRowHeight = 44, kSlideSeconds = 0.2;

    static std::shared_ptr<TROrderListTableViewCell> create();
    TROrderListTableViewCell();
    std::string className() const override { return "TROrderListTableViewCell"; }

    void initControl();
    void addGestureToCell();
    void removeGestureFromCell();
    void setTitleEditable(bool editable);
    void setIsRightViewShow(bool show);
    bool isRightViewShow() const { return isRightViewShow_; }
    void setIsEdit(bool edit);
    bool isEdit() const { return isEdit_; }
    void swipeLeft();
    void swipeRight();
    void expandToRight();
    void resetCellWithText(const std::string& text);
    void onRenameClick();
    void onDeleteClick();
    void singleClick();
    bool shouldReturn(ui::TextField& field) override;
    bool shouldReceiveTouch(ui::GestureRecognizer& g, const ui::Touch& t) override;

    std::shared_ptr<ui::View> cellBG, rightView;
    std::shared_ptr<ui::TextField> textFieldTitle;
    std::shared_ptr<ui::ImageView> imageViewDetail;
    std::weak_ptr<TROrderListTableViewCellDelegate> orderListDelegate;
    ui::IndexPath indexPath;

private:
    void slide(double x, double width, bool open, bool tell);
    std::shared_ptr<ui::GestureRecognizer> left_, right_, tap_;
    bool isRightViewShow_ = false, isEdit_ = false;
};
