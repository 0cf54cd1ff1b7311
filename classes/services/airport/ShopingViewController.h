#pragma once
// The shop and lodging categories of each terminal of the chosen airport; a category opens
// its shops.
#include <memory>
#include <string>

#include "classes/services/airport/AirPortHelpDetailViewController.h"

class ShopingViewController : public AirPortHelpDetailViewController {
public:
    ShopingViewController();
    std::string className() const override { return "ShopingViewController"; }
    void viewDidLoad() override;

    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

protected:
    void requestTerminalList(const std::optional<std::string>& terId, ListHandler success, TextHandler error) override;
    std::string emptyListText() const override;
    std::string terminalRequestPath() const override;
};
