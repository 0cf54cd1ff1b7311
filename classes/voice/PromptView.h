#pragma once
// The prompt bubble that opens the conversation: a greeting (with the traveller's nickname when
// the settings hold one), the sample phrases one per row, and a more/less button whose title
// and place follow the height the bubble was created with (224: collapsed).
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

class PromptViewDelegate {
public:
    virtual ~PromptViewDelegate() = default;
    virtual void clickMoreButton() = 0;
};

class PromptView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr double kCollapsedHeight = 224;
    static std::shared_ptr<PromptView> initWithFrame(ui::Rect frame, std::vector<std::string> information);
    PromptView(ui::Rect frame, std::vector<std::string> information);
    std::string className() const override { return "PromptView"; }

    void setDelegate(std::weak_ptr<PromptViewDelegate> d) { delegate_ = std::move(d); }
    const std::vector<std::string>& infor() const { return infor_; }
    ui::Rect viewFrame() const { return viewFrame_; }
    std::shared_ptr<ui::Label> titleLabel() const { return titleLabel_; }
    std::shared_ptr<ui::TableView> promptTableView() const { return promptTableView_; }
    std::shared_ptr<ui::Button> moreButton() const { return moreButton_; }

    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView&, ui::IndexPath) override { return 28; }

private:
    void build();
    std::vector<std::string> infor_;
    ui::Rect viewFrame_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::TableView> promptTableView_;
    std::shared_ptr<ui::Button> moreButton_;
    std::weak_ptr<PromptViewDelegate> delegate_;
};
