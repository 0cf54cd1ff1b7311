#pragma once
// Transport at the chosen airport, terminal by terminal: each type opens its lines, or, for a
// type that is a web page, the page after the guide's probe.
#include <memory>
#include <string>

#include "classes/services/airport/AirPortHelpDetailViewController.h"

class AirPortPageProbe;

class AirPortTrafficVC : public AirPortHelpDetailViewController {
public:
    AirPortTrafficVC();
    std::string className() const override { return "AirPortTrafficVC"; }
    void viewDidLoad() override;

    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

protected:
    void requestTerminalList(const std::optional<std::string>& terId, ListHandler success, TextHandler error) override;
    std::string emptyListText() const override;
    std::string terminalRequestPath() const override;
    bool asksWithoutTerminals() const override { return true; }

private:
    std::shared_ptr<AirPortPageProbe> probe_;
};
