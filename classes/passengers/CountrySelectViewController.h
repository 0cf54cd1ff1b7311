#pragma once
// The two country pickers of booking's international passenger form, grouped and indexed by the
// first letter of the English name: the nationality (CountrySelectViewController) and the
// country that issued the document (CountryOfCardIssueViewController). The list the opener
// gives is shown at once; without one, booking's country lookup fills it and the booking state
// keeps it. They differ in what they answer and in how a failed lookup shows.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "classes/passengers/Country.h"
#include "classes/passengers/ViewCallBackDelegate.h"
#include "classes/screens/MyNavigationViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

class CountryPickerViewController : public MyNavigationViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
public:
    explicit CountryPickerViewController(std::string nibName) : MyNavigationViewController(std::move(nibName)) {}

    void setCountryList(Country::List list) { countryList_ = std::move(list); }
    void setCallBackDelegate(std::weak_ptr<ViewCallBackDelegate> d) { callBackDelegate_ = std::move(d); }

    void viewDidLoad() override;

    int numberOfSections(ui::TableView&) override { return static_cast<int>(keys_.size()); }
    int numberOfRows(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    std::vector<std::string> sectionIndexTitles(ui::TableView&) override { return keys_; }
    double heightForRow(ui::TableView&, ui::IndexPath) override { return 44; }
    double heightForHeader(ui::TableView&, int) override { return 30; }
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& t, int section) override;
    void didSelectRow(ui::TableView& t, ui::IndexPath ip) override;

    const std::vector<std::string>& keys() const { return keys_; }
    const Country::List& countryList() const { return countryList_; }
    std::shared_ptr<ui::TableView> myTableView() const { return myTableView_; }

protected:
    // The picker's answer to its opener.
    virtual void answer(ViewCallBackDelegate& d, const Country& c) = 0;
    // A lookup that gave no countries (`message` empty when it succeeded with none).
    virtual void noCountries(bool failed, const std::string& message) = 0;
    // Headers are kept per section by the issuing-country picker only.
    virtual bool keepsHeaders() const { return false; }

    std::shared_ptr<ui::TableView> myTableView_;

private:
    void getNationalityData();
    void initCoutryDataFirstLetter();
    const Country& countryAt(ui::IndexPath ip) const;

    Country::List countryList_;
    std::weak_ptr<ViewCallBackDelegate> callBackDelegate_;
    std::vector<std::string> keys_;
    std::map<std::string, Country::List> countryFirstLetter_;
    std::map<int, std::shared_ptr<ui::View>> headSectionDict_;
};

class CountrySelectViewController : public CountryPickerViewController {
public:
    CountrySelectViewController() : CountryPickerViewController("CountrySelectViewController") {}
    std::string className() const override { return "CountrySelectViewController"; }
    void viewDidLoad() override;
    std::shared_ptr<ui::Label> haveNoCountryLabel() const { return haveNoCountryLabel_; }

protected:
    void answer(ViewCallBackDelegate& d, const Country& c) override { d.countryCallBack(c); }
    void noCountries(bool failed, const std::string& message) override;

private:
    std::shared_ptr<ui::Label> haveNoCountryLabel_;
};

class CountryOfCardIssueViewController : public CountryPickerViewController {
public:
    CountryOfCardIssueViewController() : CountryPickerViewController("CountryOfCardIssueViewController") {}
    std::string className() const override { return "CountryOfCardIssueViewController"; }

protected:
    void answer(ViewCallBackDelegate& d, const Country& c) override { d.countryOCICallBack(c); }
    void noCountries(bool failed, const std::string& message) override;
    bool keepsHeaders() const override { return true; }
};
