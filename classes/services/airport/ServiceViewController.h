#pragma once
// The facilities (flag 1) or services (flag 0) of the chosen airport, terminal by terminal;
// each opens its page of the platform after the guide's probe, at the address reached.
#include <memory>
#include <string>

#include "classes/services/airport/AirPortHelpDetailViewController.h"

class AirPortPageProbe;

class ServiceViewController : public AirPortHelpDetailViewController {
public:
    using AirPortHelpDetailViewController::AirPortHelpDetailViewController;
    std::string className() const override { return "ServiceViewController"; }
    void viewDidLoad() override;

    int flag() const { return flag_; }
    void setFlag(int f) { flag_ = f; }

    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

protected:
    void requestTerminalList(const std::optional<std::string>& terId, ListHandler success, TextHandler error) override;
    std::string emptyListText() const override;
    std::string terminalRequestPath() const override;

private:
    int flag_ = 0;
    std::shared_ptr<AirPortPageProbe> probe_;
};
