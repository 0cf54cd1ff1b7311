#pragma once
// The airlines at each terminal of the chosen airport, with their logos; an airline opens its
// detail.
#include <memory>
#include <string>

#include "classes/services/airport/AirPortHelpDetailViewController.h"

class AirPortCompanyViewController : public AirPortHelpDetailViewController {
public:
    AirPortCompanyViewController();
    std::string className() const override { return "AirPortCompanyViewController"; }
    void viewDidLoad() override;

    // The main service's logo folder followed by a logo's relative path.
    static std::string getLogoImageUrlWthImageUrl(const std::string& path);

    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    double heightForRow(ui::TableView& t, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

protected:
    void requestTerminalList(const std::optional<std::string>& terId, ListHandler success, TextHandler error) override;
    std::string emptyListText() const override;
    std::string terminalRequestPath() const override;
    bool asksWithoutTerminals() const override { return true; }
};
