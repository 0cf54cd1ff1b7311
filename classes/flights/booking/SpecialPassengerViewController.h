#pragma once
// The special-passenger application form: one screen per elderly passenger of the order, each
// editing that passenger's declaration inside the booking state (the record itself, not a
// copy), pushed one after the other in the order of the booking's list. The position in that
// list is one number shared by every form, moved forward by the button and back by Back. The
// last form shows the loading indicator and posts "SubmitOrder", on which the fill-in screen
// below submits the order. A typed value reaches the record when its field ends editing.
#include <memory>
#include <string>
#include <vector>

#include "classes/common/controls/RichTextLabel.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"

class OrderInfo;
class SpecialPassengerApply;

class SpecialPassengerViewController : public MyNavigationViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public RichTextLabelDelegate {
public:
    static constexpr int kRowCount = 7;
    // The four fields carry this plus their row as tag (rows 1 to 4).
    static constexpr int kFieldTagBase = 100;

    SpecialPassengerViewController() : MyNavigationViewController("SpecialPassengerViewController") {}
    std::string className() const override { return "SpecialPassengerViewController"; }

    // The shared position in the booking's list of declarations.
    static int currentIndex();
    static void setCurrentIndex(int index);

    // The booking; the shared one unless the opener hands another.
    std::shared_ptr<OrderInfo> orderInfo() const { return orderInfo_; }
    void setOrderInfo(std::shared_ptr<OrderInfo> o) { orderInfo_ = std::move(o); }
    // The record the form edits (none while the index is outside the list).
    std::shared_ptr<SpecialPassengerApply> specialPassengerApply() const { return specialPassengerApply_; }
    // The address of the declaration page in the request language.
    static std::string declarationPageUrl();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void backPrePage(ui::View* sender) override;

    int numberOfSections(ui::TableView&) override { return 1; }
    int numberOfRows(ui::TableView&, int) override { return kRowCount; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView&, ui::IndexPath ip) override { return ip.row == 5 ? 30 : 44; }

    void didEndEditing(ui::TextField& field) override;
    void richTextLabelClickLink(RichTextLabel& label, const std::string& url) override;

    // The button: checks the record, then the next form or the submission.
    void sureBtnClick();

    std::shared_ptr<ui::TableView> dataTableView() const { return dataTableView_; }
    std::shared_ptr<ui::Label> specialPassengerDesLabel() const { return specialPassengerDesLabel_; }
    std::shared_ptr<RichTextLabel> declarationLabel() const { return declarationLabel_; }
    std::shared_ptr<ui::Switch> agreeSwitch() const { return agreeSwitch_; }

private:
    void hideKeyboard();
    std::shared_ptr<ui::TextField> makeField(int row);
    // The record's text behind a field's row.
    std::string* recordText(int row) const;

    std::shared_ptr<OrderInfo> orderInfo_;
    std::shared_ptr<SpecialPassengerApply> specialPassengerApply_;
    std::vector<std::string> nameDesArray_;
    std::vector<std::shared_ptr<ui::TextField>> fields_; // rows 1 to 4
    std::shared_ptr<ui::Label> nameValueLabel_;
    std::shared_ptr<RichTextLabel> declarationLabel_;
    std::shared_ptr<ui::Switch> agreeSwitch_;
    std::shared_ptr<ui::TableView> dataTableView_;
    std::shared_ptr<ui::Label> specialPassengerDesLabel_;
    std::shared_ptr<ui::Button> sureBtn_;
};
