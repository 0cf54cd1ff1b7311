#pragma once
// The rows that show one add-on product under a passenger on the booking pages: insurance and
// online check-in with an on/off switch, extra baggage with a button that asks the page to open
// its choice picker. A row shows a product icon and the offer's text with its link passage in
// brackets, changes nothing but its model's `hadBuy`, and tells its page through the page's
// `ViewCallBackDelegate` (held weakly: a row outliving its page tells nobody).
//
// A page shows a row's model with `show`, which sets, in order: delegate, section, row (tag for
// baggage), the switch state or button title, the model, the label's link delegate, and last the
// text.
#include <memory>
#include <optional>
#include <string>

#include "classes/common/controls/RichTextLabel.h"
#include "classes/passengers/ViewCallBackDelegate.h"
#include "classes/flights/products/Insurance.h"
#include "classes/flights/products/ProductOffers.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/View.h"

// What the three rows share: icon, description label, the page's callback and the row's place.
class ProductRowView : public ui::View {
public:
    static constexpr double kRowHeight = 44;
    // Text (68, 68, 68) and link passage (0, 108, 216) of every row.
    static ui::Color textColor() { return ui::Color::rgb(68, 68, 68); }
    static ui::Color linkColor() { return ui::Color::rgb(0, 108, 216); }

    ProductRowView(ui::Rect frame, const std::string& iconName);

    void setViewCallBackDelegate(std::weak_ptr<ViewCallBackDelegate> d) { viewCallBackDelegate_ = std::move(d); }
    int section() const { return section_; }
    void setSection(int s) { section_ = s; }
    int row() const { return row_; }
    void setRow(int r) { row_ = r; }
    std::shared_ptr<ui::ImageView> iconImageView() const { return iconImageView_; }
    std::shared_ptr<RichTextLabel> descriptLabel() const { return descriptLabel_; }
    const std::optional<std::string>& descriptString() const { return descriptString_; }

    // Shows the text once: a later call, or no text, changes nothing.
    void setLineLabel(const std::optional<std::string>& text);
    // The link text between the first ">" and "</a>" in square brackets.
    static std::string bracketLink(const std::string& text);

    // Children join the view once it is owned (the platform links a child to its parent through
    // the parent's shared handle), that is when the view itself is placed.
    void didMoveToSuperview() override;

protected:
    // The row's own layout for the request language, before the text is shown.
    virtual void layoutForLanguage(const std::string& /*language*/) {}
    // The row's control is wired once the row is owned.
    virtual void wire() {}
    std::shared_ptr<ViewCallBackDelegate> delegate() const { return viewCallBackDelegate_.lock(); }
    static bool flatStyle();

    std::shared_ptr<ui::ImageView> iconImageView_;
    std::shared_ptr<RichTextLabel> descriptLabel_;

private:
    std::weak_ptr<ViewCallBackDelegate> viewCallBackDelegate_;
    int section_ = 0, row_ = 0;
    std::optional<std::string> descriptString_;
    bool placed_ = false;
};

class InsuranceView : public ProductRowView {
public:
    explicit InsuranceView(ui::Rect frame = {0, 0, 320, kRowHeight});
    std::string className() const override { return "InsuranceView"; }

    std::shared_ptr<ui::Switch> insuranceSwitch() const { return insuranceSwitch_; }
    std::shared_ptr<Insurance> insurance() const { return insurance_; }
    void setInsurance(std::shared_ptr<Insurance> i) { insurance_ = std::move(i); }
    void show(const std::shared_ptr<Insurance>& model, std::weak_ptr<ViewCallBackDelegate> page,
              std::weak_ptr<RichTextLabelDelegate> links, int section, int row);
    bool isSpecialInsurance() const { return isSpecialInsurance_; }
    // A compulsory insurance shows no switch, in the compact two-line layout.
    void setIsSpecialInsurance(bool special);
    void setSpecialInsurance();
    void insuranceSwitchChanged();

protected:
    void layoutForLanguage(const std::string& language) override;
    void wire() override;

private:
    std::shared_ptr<ui::Switch> insuranceSwitch_;
    std::shared_ptr<Insurance> insurance_;
    bool isSpecialInsurance_ = false;
    bool english_ = false;
};

class CheckInView : public ProductRowView {
public:
    explicit CheckInView(ui::Rect frame = {0, 0, 320, kRowHeight});
    std::string className() const override { return "CheckInView"; }

    std::shared_ptr<ui::Switch> checkInSwitch() const { return checkInSwitch_; }
    std::shared_ptr<CheckIn> checkIn() const { return checkIn_; }
    void setCheckIn(std::shared_ptr<CheckIn> c) { checkIn_ = std::move(c); }
    void show(const std::shared_ptr<CheckIn>& model, std::weak_ptr<ViewCallBackDelegate> page,
              std::weak_ptr<RichTextLabelDelegate> links, int section, int row);
    void checkInSwitchChanged();

protected:
    void wire() override;

private:
    std::shared_ptr<ui::Switch> checkInSwitch_;
    std::shared_ptr<CheckIn> checkIn_;
};

class OverBaggageView : public ProductRowView {
public:
    explicit OverBaggageView(ui::Rect frame = {0, 0, 320, kRowHeight});
    std::string className() const override { return "OverBaggageView"; }

    // Button titles: the accent colour while no extra baggage is chosen (weight "0").
    static ui::Color accentColor() { return ui::Color::rgb(255, 87, 4); }
    // Titles the button with the choice, in the accent colour for no extra baggage.
    static void showChoice(ui::Button& button, const OverBaggageFee& choice);

    std::shared_ptr<ui::Button> overBaggageFeeBtn() const { return overBaggageFeeBtn_; }
    std::shared_ptr<OverBaggageFee> overBaggageFee() const { return overBaggageFee_; }
    void setOverBaggageFee(std::shared_ptr<OverBaggageFee> f) { overBaggageFee_ = std::move(f); }
    void show(const std::shared_ptr<OverBaggageFee>& model, std::weak_ptr<ViewCallBackDelegate> page,
              std::weak_ptr<RichTextLabelDelegate> links, int section, int row, int tag);
    void overBaggageBtnClick();

protected:
    void layoutForLanguage(const std::string& language) override;
    void wire() override;

private:
    std::shared_ptr<ui::Button> overBaggageFeeBtn_;
    std::shared_ptr<ui::View> arrow_;
    std::shared_ptr<OverBaggageFee> overBaggageFee_;
};
