#pragma once
// Spinning wheels of rows, one selected per component. Code selects without telling the
// delegate; a person's choice (a touch that turns a wheel, or userSelectRow) tells it.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"
#include "platform/ui/Wheels.h"

namespace ui {

class PickerView;

class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponents(PickerView& p) = 0;
    virtual int numberOfRows(PickerView& p, int component) = 0;
};

class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual std::string titleForRow(PickerView& /*p*/, int /*row*/, int /*component*/) { return {}; }
    virtual std::shared_ptr<View> viewForRow(PickerView& /*p*/, int /*row*/, int /*component*/,
                                             std::shared_ptr<View> /*reusing*/) {
        return nullptr;
    }
    virtual double widthForComponent(PickerView& /*p*/, int /*component*/) { return -1; }
    virtual double rowHeightForComponent(PickerView& /*p*/, int /*component*/) { return -1; }
    virtual void didSelectRow(PickerView& /*p*/, int /*row*/, int /*component*/) {}
};

class PickerView : public View {
public:
    explicit PickerView(Rect frame = Rect(0, 0, 320, 216));
    std::string className() const override { return "PickerView"; }

    std::shared_ptr<PickerViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::shared_ptr<PickerViewDataSource>& d) { dataSource_ = d; }
    std::shared_ptr<PickerViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<PickerViewDelegate>& d) { delegate_ = d; }
    bool showsSelectionIndicator() const { return showsIndicator_; }
    void setShowsSelectionIndicator(bool s) { showsIndicator_ = s; }

    int numberOfComponents();
    int numberOfRowsInComponent(int component);
    void reloadAllComponents();
    void reloadComponent(int component);
    void selectRow(int row, int component, bool animated = false);
    int selectedRowInComponent(int component);
    // The title the delegate gives the row ("" without one).
    std::string titleForRow(int row, int component);
    // The view the delegate draws for the row; nullptr when the row shows its title.
    std::shared_ptr<View> rowView(int row, int component);
    // A person turns a wheel to a row.
    void userSelectRow(int row, int component);
    std::string visibleText() const override;

    // The wheels side by side (the delegate's widths, else equal shares of the width) and the
    // height of their rows; the selected row sits in the middle.
    static constexpr double kDefaultRowHeight = 36;
    Rect rectForComponent(int component);
    double rowHeightForComponent(int component);

    void touchesBegan(const Touches& t) override;
    void touchesMoved(const Touches& t) override;
    void touchesEnded(const Touches& t) override;
    void touchesCancelled(const Touches& t) override;

private:
    void load();
    std::weak_ptr<PickerViewDataSource> dataSource_;
    std::weak_ptr<PickerViewDelegate> delegate_;
    bool showsIndicator_ = true;
    bool loaded_ = false;
    std::vector<int> rows_;
    std::vector<int> selected_;
    std::vector<std::string> selectedTitles_;
    WheelTouch touch_;
};

} // namespace ui
