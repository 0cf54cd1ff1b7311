#pragma once
// A scrolling list of sections and rows. It asks its data source and delegate the way the
// platform does: on reloadData the number of sections, the rows of each, every row's height
// and the headers' and footers' heights; on layout a cell for each row that comes into view
// (cells leaving the view go to a reuse queue by identifier); the index titles once per
// reload. Selection, editing and deletion go through the delegate and data source.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"

namespace ui {

class TableView;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(TableView& /*t*/) { return 1; }
    virtual int numberOfRows(TableView& t, int section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRow(TableView& t, IndexPath ip) = 0;
    virtual std::string titleForHeader(TableView& /*t*/, int /*section*/) { return {}; }
    virtual std::string titleForFooter(TableView& /*t*/, int /*section*/) { return {}; }
    virtual bool canEditRow(TableView& /*t*/, IndexPath /*ip*/) { return true; }
    virtual void commitEditingStyle(TableView& /*t*/, TableViewCellEditingStyle /*style*/, IndexPath /*ip*/) {}
    virtual std::vector<std::string> sectionIndexTitles(TableView& /*t*/) { return {}; }
    virtual int sectionForSectionIndexTitle(TableView& /*t*/, const std::string& /*title*/, int index) { return index; }
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    // Negative answers mean "the table's own value".
    virtual double heightForRow(TableView& /*t*/, IndexPath /*ip*/) { return -1; }
    virtual double heightForHeader(TableView& /*t*/, int /*section*/) { return -1; }
    virtual double heightForFooter(TableView& /*t*/, int /*section*/) { return -1; }
    virtual std::shared_ptr<View> viewForHeader(TableView& /*t*/, int /*section*/) { return nullptr; }
    virtual std::shared_ptr<View> viewForFooter(TableView& /*t*/, int /*section*/) { return nullptr; }
    virtual void willDisplayCell(TableView& /*t*/, TableViewCell& /*cell*/, IndexPath /*ip*/) {}
    virtual void didEndDisplayingCell(TableView& /*t*/, TableViewCell& /*cell*/, IndexPath /*ip*/) {}
    virtual std::optional<IndexPath> willSelectRow(TableView& /*t*/, IndexPath ip) { return ip; }
    virtual void didSelectRow(TableView& /*t*/, IndexPath /*ip*/) {}
    virtual std::optional<IndexPath> willDeselectRow(TableView& /*t*/, IndexPath ip) { return ip; }
    virtual void didDeselectRow(TableView& /*t*/, IndexPath /*ip*/) {}
    virtual TableViewCellEditingStyle editingStyleForRow(TableView& /*t*/, IndexPath /*ip*/) {
        return TableViewCellEditingStyle::Delete;
    }
    virtual std::string titleForDeleteConfirmation(TableView& /*t*/, IndexPath /*ip*/) { return "删除"; }
    virtual void accessoryButtonTapped(TableView& /*t*/, IndexPath /*ip*/) {}
};

enum class TableViewStyle { Plain, Grouped };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };
enum class TableViewCellSeparatorStyle { None, SingleLine, SingleLineEtched };

class TableView : public ScrollView {
public:
    explicit TableView(Rect frame = {}, TableViewStyle style = TableViewStyle::Plain);
    std::string className() const override { return "TableView"; }

    TableViewStyle style() const { return style_; }
    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::shared_ptr<TableViewDataSource>& d) { dataSource_ = d; }
    std::shared_ptr<TableViewDelegate> delegate() const { return tableDelegate_.lock(); }
    void setDelegate(const std::shared_ptr<TableViewDelegate>& d);

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double h) { rowHeight_ = h; }
    double sectionHeaderHeight() const { return headerHeight_; }
    void setSectionHeaderHeight(double h) { headerHeight_ = h; }
    double sectionFooterHeight() const { return footerHeight_; }
    void setSectionFooterHeight(double h) { footerHeight_ = h; }
    std::shared_ptr<View> tableHeaderView() const { return tableHeader_; }
    void setTableHeaderView(std::shared_ptr<View> v);
    std::shared_ptr<View> tableFooterView() const { return tableFooter_; }
    void setTableFooterView(std::shared_ptr<View> v);
    std::shared_ptr<View> backgroundView() const { return background_; }
    void setBackgroundView(std::shared_ptr<View> v);
    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle s) { separatorStyle_ = s; }
    std::optional<Color> separatorColor() const { return separatorColor_; }
    void setSeparatorColor(std::optional<Color> c) { separatorColor_ = c; }
    EdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(EdgeInsets e) { separatorInset_ = e; }
    std::optional<Color> sectionIndexColor() const { return indexColor_; }
    void setSectionIndexColor(std::optional<Color> c) { indexColor_ = c; }
    // Behind the letter index (the platform's own when nothing).
    std::optional<Color> sectionIndexBackgroundColor() const { return indexBackgroundColor_; }
    void setSectionIndexBackgroundColor(std::optional<Color> c) { indexBackgroundColor_ = c; }
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool a) { allowsSelection_ = a; }
    bool allowsMultipleSelection() const { return allowsMultiple_; }
    void setAllowsMultipleSelection(bool a) { allowsMultiple_ = a; }
    bool allowsSelectionDuringEditing() const { return allowsSelectionEditing_; }
    void setAllowsSelectionDuringEditing(bool a) { allowsSelectionEditing_ = a; }

    // Data.
    void reloadData();
    void reloadRows(const std::vector<IndexPath>& rows, TableViewRowAnimation anim = TableViewRowAnimation::Automatic);
    void reloadSections(const std::set<int>& sections, TableViewRowAnimation anim = TableViewRowAnimation::Automatic);
    void insertRows(const std::vector<IndexPath>& rows, TableViewRowAnimation anim = TableViewRowAnimation::Automatic);
    void deleteRows(const std::vector<IndexPath>& rows, TableViewRowAnimation anim = TableViewRowAnimation::Automatic);
    void insertSections(const std::set<int>& sections, TableViewRowAnimation anim = TableViewRowAnimation::Automatic);
    void deleteSections(const std::set<int>& sections, TableViewRowAnimation anim = TableViewRowAnimation::Automatic);
    void beginUpdates();
    void endUpdates();
    int numberOfSections();
    int numberOfRowsInSection(int section);
    std::vector<std::string> sectionIndexTitles();

    // Cells.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);
    using CellFactory = std::function<std::shared_ptr<TableViewCell>(const std::string& identifier)>;
    void registerCell(const std::string& identifier, CellFactory factory);
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier, IndexPath ip);
    // The cell on screen for the row (nullptr when the row is not visible).
    std::shared_ptr<TableViewCell> cellForRow(IndexPath ip);
    std::vector<std::shared_ptr<TableViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleRows();
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell);
    std::optional<IndexPath> indexPathForRowAtPoint(Point p);
    std::shared_ptr<View> headerViewForSection(int section);
    std::shared_ptr<View> footerViewForSection(int section);

    // Geometry.
    Rect rectForRow(IndexPath ip);
    Rect rectForSection(int section);
    Rect rectForHeaderInSection(int section);
    Rect rectForFooterInSection(int section);
    void scrollToRow(IndexPath ip, TableViewScrollPosition pos, bool animated);

    // Selection by code: no delegate calls.
    void selectRow(std::optional<IndexPath> ip, bool animated, TableViewScrollPosition pos);
    void deselectRow(IndexPath ip, bool animated);
    std::optional<IndexPath> indexPathForSelectedRow() const;
    std::vector<IndexPath> indexPathsForSelectedRows() const { return {selected_.begin(), selected_.end()}; }

    // What a person does: tap a row (delegate's will/did select), tap an index title, swipe
    // a row and confirm delete.
    void userSelectRow(IndexPath ip);
    void userTappedCell(TableViewCell& cell);
    bool userTapSectionIndex(const std::string& title);
    bool userDeleteRow(IndexPath ip);
    void userTapAccessory(IndexPath ip);

    bool isEditing() const { return editing_; }
    void setEditing(bool editing, bool animated = false);

    void layoutSubviews() override;
    // Counts of data source questions since the last reset, for tests of the platform's order.
    struct Questions {
        int sections = 0, rows = 0, cells = 0, heights = 0;
    };
    const Questions& questions() const { return questions_; }
    void resetQuestions() { questions_ = {}; }

protected:
    void contentOffsetChanged() override { setNeedsLayout(); }

private:
    struct Section {
        int rows = 0;
        double headerHeight = 0, footerHeight = 0;
        std::vector<double> rowHeights;
        // y of each row, summed once at reload; one more at the end: the y of the footer.
        std::vector<double> rowTops;
        double top = 0;    // y of the header
        double bottom = 0; // y below the footer (the next section's top)
        std::string headerTitle, footerTitle;
    };
    struct Span {
        int first = 0, end = 0;
    };
    void ensureLoaded();
    void computeLayout();
    // The sections, and the rows of a section, that may meet the rect: found by halving while
    // every height is at least zero, so a layout costs what the screen shows, not the rows.
    Span sectionsMeeting(const Rect& r) const;
    Span rowsMeeting(const Section& sec, const Rect& r) const;
    void dropHeadersAndFootersOutside(const Rect& visibleRect);
    void recycleAll();
    void recycle(const IndexPath& ip);
    double totalHeight() const;
    void placeTableViews();

    TableViewStyle style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> tableDelegate_;
    double rowHeight_ = 44;
    double headerHeight_;
    double footerHeight_;
    std::shared_ptr<View> tableHeader_, tableFooter_, background_;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    std::optional<Color> separatorColor_;
    EdgeInsets separatorInset_{0, 15, 0, 0};
    std::optional<Color> indexColor_;
    std::optional<Color> indexBackgroundColor_;
    bool allowsSelection_ = true;
    bool allowsMultiple_ = false;
    bool allowsSelectionEditing_ = false;
    bool editing_ = false;
    bool loaded_ = false;
    int updateDepth_ = 0;
    std::vector<Section> sections_;
    // False when a height is negative (or not a number): y then need not grow row after row,
    // and a layout or a hit test looks at every row.
    bool ordered_ = true;
    std::vector<std::string> indexTitles_;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
    std::map<int, std::shared_ptr<View>> headers_, footers_;
    // Cells that left the view, by identifier, oldest first; bounded by what a screenful takes.
    struct Queued {
        std::shared_ptr<TableViewCell> cell;
        std::uint64_t order;
    };
    static constexpr std::size_t kQueuedCellsPast = 64;
    std::map<std::string, std::vector<Queued>> reuse_;
    std::uint64_t queued_ = 0;
    std::map<std::string, CellFactory> factories_;
    std::set<IndexPath> selected_;
    Questions questions_;
    bool laying_ = false;
};

} // namespace ui
