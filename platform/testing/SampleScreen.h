#pragma once
// A small screen for trying the driver and the program: a table of cities (choosing one opens
// its detail), a form of two fields and a submit button that answers with alerts.
#include <memory>

#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

namespace ui::testing {

class SampleScreen : public ViewController,
                     public TableViewDataSource,
                     public TableViewDelegate,
                     public AlertViewDelegate,
                     public TextFieldDelegate {
public:
    std::string className() const override { return "SampleScreen"; }
    void viewDidLoad() override;

    int numberOfRows(TableView& t, int section) override;
    std::shared_ptr<TableViewCell> cellForRow(TableView& t, IndexPath ip) override;
    std::string titleForHeader(TableView& t, int section) override;
    void didSelectRow(TableView& t, IndexPath ip) override;
    void clickedButtonAtIndex(AlertView& a, int index) override;
    bool shouldReturn(TextField& f) override;
    bool shouldChangeCharacters(TextField& f, TextRange range, const std::string& text) override;

    std::shared_ptr<TableView> table() const { return table_; }
    std::shared_ptr<TextField> nameField() const { return name_; }
    std::shared_ptr<TextField> phoneField() const { return phone_; }
    std::shared_ptr<Label> status() const { return status_; }

private:
    void submit();

    std::shared_ptr<TableView> table_;
    std::shared_ptr<TextField> name_, phone_;
    std::shared_ptr<Label> status_;
};

} // namespace ui::testing
