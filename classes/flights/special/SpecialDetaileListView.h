#pragma once
// The drop-down week list of the ticket screen: five spans with their dates, the chosen one
// ticked. It grows from the top of the screen to its height in half a second and shrinks back
// when closed; a tap on a span closes it and tells the delegate.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

class SpecialDetaileListView;

class SpecialDetailDelegate {
public:
    virtual ~SpecialDetailDelegate() = default;
    virtual void selectFromIndex(int index, SpecialDetaileListView& list, const std::string& title) = 0;
    virtual void niDropDownDelegateMethod(SpecialDetaileListView& list) = 0;
};

class SpecialDetaileListView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr double kRowHeight = 35;
    static constexpr double kWidth = 320;
    static constexpr double kDuration = 0.5;

    // Opens in the screen's view, already growing.
    static std::shared_ptr<SpecialDetaileListView> initShowDropDown(const std::shared_ptr<ui::View>& in, double height,
                                                                    std::vector<std::string> titles,
                                                                    std::vector<std::string> dates, int selected);
    explicit SpecialDetaileListView(ui::Rect frame) : ui::View(frame) {}
    std::string className() const override { return "SpecialDetaileListView"; }

    void hideDropDown();
    void myDelegate();
    void setDelegate(std::weak_ptr<SpecialDetailDelegate> d) { delegate_ = std::move(d); }
    int selectImageIndex() const { return selectImageIndex_; }
    std::shared_ptr<ui::TableView> table() const { return table_; }

    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView&, ui::IndexPath) override { return kRowHeight; }
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

private:
    std::vector<std::string> list_, dateList_;
    int selectImageIndex_ = 0;
    std::shared_ptr<ui::TableView> table_;
    std::weak_ptr<SpecialDetailDelegate> delegate_;
};
