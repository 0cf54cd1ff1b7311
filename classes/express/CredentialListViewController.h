/*
 * Declares a table screen that acts as its own data source and delegate. The opener sets the
 * current value and the delegate before showing it; loading the view then fills the rows, and a
 * tap ends in the call to the delegate.
 */
#pragma once
// The two document types a recipient may give, the form's current one ticked; a choice closes
// the list first and then hands the entry back to the form.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "classes/express/CredentialListViewControllerDelegate.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/TableView.h"

class CredentialListViewController : public MyNavigationViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
public:
    using Credential = std::map<std::string, std::string>;

    explicit CredentialListViewController(std::string nibName = "CredentialListViewController");
    std::string className() const override { return "CredentialListViewController"; }

    void viewDidLoad() override;
    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    // The tick in cellForRow is placed for this height: top 18 plus half of 13 puts its middle at
    // 24.5 of 50.
    double heightForRow(ui::TableView&, ui::IndexPath) override { return 50; }
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

    // The fixed list: identity card "1", passport "2".
    static std::vector<Credential> credentials();

    // Only stores the value; cells already on screen keep their ticks until they are prepared
    // again.
    void setCurCredentialValue(std::string v) { curCredentialValue_ = std::move(v); }
    const std::string& curCredentialValue() const { return curCredentialValue_; }
    void setDelegate(std::weak_ptr<CredentialListViewControllerDelegate> d) { delegate_ = std::move(d); }
    const std::vector<Credential>& credentialArray() const { return credentialArray_; }
    std::shared_ptr<ui::TableView> activeTableView() const { return activeTableView_; }

private:
    // Empty until viewDidLoad has run.
    std::vector<Credential> credentialArray_;
    std::string curCredentialValue_;
    // Weak, so the list does not keep its opener alive; when that is gone, a choice just closes
    // the list.
    std::weak_ptr<CredentialListViewControllerDelegate> delegate_;
    std::shared_ptr<ui::TableView> activeTableView_;
};
