#pragma once
// A one-row, horizontally scrolling list of equally wide cells with reuse and one selection,
// built like a sideways table view (the date strip of the flight results). Only cells that
// meet the visible area are in the scroll view; cells scrolled out wait in a pool by
// identifier. All index arithmetic starts from the strip's own copy of the offset.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classes/common/controls/ZQHorizentalCellView.h"
#include "classes/common/controls/ZQScrollView.h"
#include "platform/ui/IndexPath.h"

class ZQHorizentalTableView;

class ZQHorizentalTableViewDataSource {
public:
    virtual ~ZQHorizentalTableViewDataSource() = default;
    // The data source sets the cell's identifier and line (= the row).
    virtual std::shared_ptr<ZQHorizentalCellView> cellForRowAtIndexPath(ZQHorizentalTableView& strip,
                                                                         ui::IndexPath ip) = 0;
    virtual int linesInTableView(ZQHorizentalTableView& strip) = 0;
    // Optional: nullopt keeps the width the strip had.
    virtual std::optional<double> lineWidthForCellView(ZQHorizentalTableView& /*strip*/) { return std::nullopt; }
};

class ZQHorizentalTableViewDelegate {
public:
    virtual ~ZQHorizentalTableViewDelegate() = default;
    virtual void didSelectRowAtIndexPath(ZQHorizentalTableView& /*strip*/, ui::IndexPath /*ip*/) {}
};

class ZQHorizentalTableView : public ui::View {
public:
    static constexpr double kDefaultLineWidth = 40;

    explicit ZQHorizentalTableView(ui::Rect frame = {0, 0, 320, 30});
    ~ZQHorizentalTableView() override;
    std::string className() const override { return "ZQHorizentalTableView"; }

    std::shared_ptr<ZQScrollView> mainScrollerView() const { return scroll_; }
    void setDataSource(const std::shared_ptr<ZQHorizentalTableViewDataSource>& ds) { dataSource_ = ds; }
    void setDelegate(const std::shared_ptr<ZQHorizentalTableViewDelegate>& d) { delegate_ = d; }
    const std::optional<ui::IndexPath>& selectedIndexPath() const { return selected_; }
    int lines() const { return lines_; }
    double lineWidth() const { return lineWidth_; }
    ui::Point contentOffet() const { return offset_; }
    const std::vector<std::shared_ptr<ZQHorizentalCellView>>& visibleCellsArray() const { return visible_; }
    std::size_t pooledCellCount(const std::string& identifier) const;

    void reloadData();
    std::shared_ptr<ZQHorizentalCellView> dequeueReusableCellWithIdentifier(const std::string& identifier);
    std::shared_ptr<ZQHorizentalCellView> cellForIndexPath(const std::optional<ui::IndexPath>& ip) const;
    void selectTheIndexPath(const ui::IndexPath& ip);
    void selectTheIndexPathWithoutMove(const ui::IndexPath& ip);
    void moveItemToCenter(int index);

    // x in the strip's own coordinates.
    void handleForTapLocation(double x);
    void scrollViewDidScroll();

    void setFrame(ui::Rect frame) override;
    void touchesBegan(const ui::Touches& touches) override;

    // Children join the view once it is owned (the platform links a child to its parent through
    // the parent's shared handle), that is when the view itself is placed.
    void didMoveToSuperview() override;

private:
    class ScrollObserver;
    bool isReady() const;
    int selectedRow() const;
    std::pair<int, int> visibleRange() const;
    void placeCell(int index);
    void clearAllVisibleCells();
    void addCurrentVisibleCells();
    void updateCellWhenMoving();
    void tapActionCallback(ui::IndexPath ip);

    std::shared_ptr<ZQScrollView> scroll_;
    std::shared_ptr<ScrollObserver> observer_;
    std::weak_ptr<ZQHorizentalTableViewDataSource> dataSource_;
    std::weak_ptr<ZQHorizentalTableViewDelegate> delegate_;
    std::optional<ui::IndexPath> selected_;
    int lines_ = 0;
    double lineWidth_ = kDefaultLineWidth;
    ui::Point offset_;
    std::vector<std::shared_ptr<ZQHorizentalCellView>> visible_;
    std::map<std::string, std::vector<std::shared_ptr<ZQHorizentalCellView>>> pool_;
};
