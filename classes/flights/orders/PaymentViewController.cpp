/*
 * Offers the ways to pay an order and starts the one chosen. viewDidLoad() builds hidden views and
 * initPaymentList() asks for the gateways on a worker queue; the answer either starts a payment
 * directly or fills three tabs whose rows lead to a web page or to WeChat. Worker code holds the
 * screen weakly and returns to the main queue for every change to it, with finishOnMain() clearing
 * the indicator and reporting failures. For air orders the screen also shows the countdown and, on
 * coming back into view, checks whether the order has been paid.
 */
#include "classes/flights/orders/PaymentViewController.h"

#include <cstdio>

#include "classes/account/LoginViewController.h"
#include "classes/account/User.h"
#include "classes/common/DESEncrytion.h"
#include "classes/common/DeviceInfo.h"
#include "classes/common/IfAlive.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/NamedException.h"
#include "classes/common/Notify.h"
#include "classes/common/Url.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/flights/orders/AirOrderListViewController.h"
#include "classes/flights/orders/AirOrderServiceDataCenter.h"
#include "classes/flights/orders/PayWebViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Values.h"
#include "platform/sdk/Alipay.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/WeChat.h"
#include "platform/ui/Device.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"

namespace {
// Completes the key from its number, so "0100" looks up "trip_payment_controller_0100", and passes
// the Chinese text along with it.
std::string paymentText(const std::string& number, const char* text) {
    return localized("trip_payment_controller_" + number, text);
}

std::string paymentShortVersion() {
    return foundation::values::stringValue(foundation::Bundle::main()->infoValue("CFBundleShortVersionString"));
}
} // namespace

PaymentViewController::PaymentViewController(std::string nibName) : MyNavigationViewController(std::move(nibName)) {}

PaymentViewController::~PaymentViewController() = default;

// True only when an order is present, so code behind this check may dereference order_ without
// testing it again.
bool PaymentViewController::isAirOrder() const { return order_ && order_->type.value_or("") == "1"; }

// The countdown, table, tabs and web view must all exist before viewWillAppear() and the gateway
// answer use them. Table and tab bar stay hidden until showGateways() has something to put in
// them.
void PaymentViewController::viewDidLoad() {
    MyNavigationViewController::viewDidLoad();
    setTitle(paymentText("0100", "支付方式选择"));
    // Every payment runs the tick; one with no time left (a sub-order, a change) stops at the first.
    countdown_ = std::make_shared<PaymentCountdown>();
    countdown_->start(order_ ? order_->remainTimeSec : 0);

    const double width = view()->frame().width(), height = view()->frame().height();
    myTableView_ = std::make_shared<ui::TableView>(ui::Rect(0, 0, width, height - 50));
    if (ui::Device::systemVersionNumber() >= 7)
        myTableView_->setTableHeaderView(std::make_shared<ui::View>(ui::Rect(0, 0, 300, 0.01)));
    myTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    myTableView_->setShowsVerticalScrollIndicator(false);
    myTableView_->setShowsHorizontalScrollIndicator(false);
    myTableView_->setDataSource(selfAs<PaymentViewController>());
    myTableView_->setDelegate(selfAs<PaymentViewController>());
    myTableView_->setHidden(true);
    view()->addSubview(myTableView_);

    bottomView_ = std::make_shared<ui::View>(ui::Rect(0, height - 50, width, 50));
    bottomView_->setHidden(true);
    view()->addSubview(bottomView_);
    xykBtn_ = makeTab(kCreditTag, paymentText("0101", "信用卡"), 0);
    jjkBtn_ = makeTab(kDebitTag, paymentText("0102", "借记卡"), width / 3);
    dsfBtn_ = makeTab(kOtherTag, paymentText("0103", "第三方"), 2 * width / 3);
    // The credit tab is selected before any gateway is known, so the first reload of the table
    // shows the credit card group.
    xykBtn_->setSelected(true);

    // An empty, hidden placeholder that jump() replaces once a page is to be shown inside this
    // screen.
    myWebView_ = std::make_shared<ui::WebView>(ui::Rect(0, 0, width, height));
    myWebView_->setHidden(true);
    view()->addSubview(myWebView_);

    // The indicator comes first because initPaymentList() may hide it again straight away when
    // there is no order.
    ProgressIndicator::showDialWithView(view());
    initPaymentList();
}

// Each tab takes a third of the width and carries its tag twice: on the button, for
// changeGateWay() to compare, and in the handler, which holds the screen weakly because the screen
// owns the button.
std::shared_ptr<ui::Button> PaymentViewController::makeTab(int tag, const std::string& title, double x) {
    auto button = std::make_shared<ui::Button>(ui::Rect(x, 0, view()->frame().width() / 3, 50));
    button->setTag(tag);
    button->setTitle(title, ui::StateNormal);
    button->setTitle(title, ui::StateHighlighted);
    button->addAction(ui::TouchUpInside,
                      ifAlive(selfAs<PaymentViewController>(), [tag](PaymentViewController& s, ui::Control&) {
                          s.changeGateWay(tag);
                      }));
    bottomView_->addSubview(button);
    return button;
}

void PaymentViewController::viewWillAppear(bool animated) {
    // The base screen's keyboard and board handling are not wanted here.
    ui::ViewController::viewWillAppear(animated);
    const double width = view()->bounds().width(), height = view()->bounds().height();
    myTableView_->setFrame({0, 0, width, height - 50});
    bottomView_->setFrame({0, height - 50, width, 50});
    if (isAirOrder()) countdown_->appear(navigationItem());
    // The first appearance skips the query, as the user cannot have paid from here yet. Later ones
    // may follow a visit to a payment page, so the order is asked for again.
    if (appeared_ && isAirOrder()) leaveIfPaid();
    appeared_ = true;
}

// Fetches the order anew and moves on to the order list if nothing is left to pay. Callers must
// have checked isAirOrder(), since order_ is dereferenced unguarded.
void PaymentViewController::leaveIfPaid() {
    auto weak = std::weak_ptr(selfAs<PaymentViewController>());
    AirOrderServiceDataCenter::sharedInstance()->queryAirOrderDetail(
        DESEncrytion::encryptWithText(order_->orderSig.value_or(std::string())).value_or(std::string()), 0,
        [weak](AirOrder fresh) {
            auto s = weak.lock();
            if (!s || fresh.needPay) return;
            auto nav = s->navigationController();
            // The answer may come after the user has opened another screen or gone back;
            // rebuilding the stack then would pull that screen away.
            if (!nav || nav->topViewController() != s) return;
            s->countdown_->stop();
            showPaidOrder(*nav);
        },
        // Unknown stays as it was: the gateways are still offered.
        [](const std::string&) {});
}

// Goes back to an order list when returnToOrderList() manages it, and otherwise rebuilds the stack
// with a new list on top. A stack of home, OrderDisplayViewController and PaymentViewController
// becomes home and list, so Back from the list cannot reach the screens that pay this order.
void PaymentViewController::showPaidOrder(ui::NavigationController& nav) {
    if (AirOrderListViewController::returnToOrderList(nav, true)) return;
    std::vector<std::shared_ptr<ui::ViewController>> stack;
    // Screens are matched by the text of className(), so renaming one of these three classes means
    // changing it here as well.
    for (const auto& screen : nav.viewControllers())
        if (screen->className() != "PaymentViewController" && screen->className() != "PayWebViewController" &&
            screen->className() != "OrderDisplayViewController")
            stack.push_back(screen);
    auto list = std::make_shared<AirOrderListViewController>("AirOrderListViewController");
    list->setIfRefresh(false);
    stack.push_back(list);
    nav.setViewControllers(std::move(stack), true);
}

// Only the clock item and the bubble go here. The timer runs on, so the time is right when the
// screen comes back from under a payment page.
void PaymentViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    if (isAirOrder()) countdown_->disappear(navigationItem());
}

// Leaving by Back is final, so the tick is ended before the base class handles the step.
void PaymentViewController::backPrePage(ui::View* sender) {
    if (isAirOrder()) countdown_->stop();
    MyNavigationViewController::backPrePage(sender);
}

// Answers the alerts that name this screen as their delegate, such as those of failWithAlert():
// button 0 leaves the payment screen. The isOnTop() check keeps a late tap from popping some other
// screen.
void PaymentViewController::clickedButtonAtIndex(ui::AlertView&, int index) {
    if (index != 0) return;
    if (isOnTop()) navigationController()->pop(true);
}

// Ends each worker task, whether it succeeded or not. No value in failure means success and only
// clears the indicator; an empty text is still a failure and gets the general network message from
// failWithAlert().
void PaymentViewController::finishOnMain(std::weak_ptr<PaymentViewController> weak,
                                         std::optional<std::string> failure) {
    foundation::Dispatch::mainAsync([weak = std::move(weak), failure = std::move(failure)] {
        auto s = weak.lock();
        if (!s) return;
        ProgressIndicator::hideDialWithView(s->view());
        if (failure) s->failWithAlert(*failure);
    });
}

void PaymentViewController::failWithAlert(const std::string& reason) {
    // A failure never goes unexplained.
    Notify::showAlertDialog(selfAs<PaymentViewController>(),
                            reason.empty() ? localized("trip_flights_controller_normal_order_WrongString_010032",
                                                       "网络连接失败，请重新尝试连接！")
                                           : reason);
}

// Gateways ----------------------------------------------------------------------------------

void PaymentViewController::initPaymentList() {
    if (!order_) {
        ProgressIndicator::hideDialWithView(view());
        return;
    }
    auto weak = std::weak_ptr(selfAs<PaymentViewController>());
    // Order, user data and version are copied on the calling thread, so the worker needs nothing
    // from the screen, which may be gone by then.
    const AirOrder order = *order_;
    const auto user = User::sharedInstance();
    const bool alipay = user->isAlipay();
    const std::string userId = user->userId();
    const std::string version = paymentShortVersion();
    // One group of gateways is acted on at once, without a list. An Alipay user goes to the Alipay
    // SDK, and for others a third-party group (gateFlag 4) with a payGate of 43 opens as an
    // embedded page. Two or more groups, or an empty answer, go to showGateways().
    foundation::Dispatch::globalAsync([weak, order, alipay, userId, version] {
        std::optional<std::string> failure;
        try {
            auto gateways = AirPaymentService::getInstanse()->queryAirGateWay(order);
            if (gateways && gateways->size() == 1) {
                const AirGateWay& group = gateways->front();
                if (alipay) {
                    if (group.subGateways) {
                        const std::string orderString =
                            AirPaymentService::getInstanse()->aliPayArgQuery(group.subGateways->front().paymentUrl);
                        if (!orderString.empty()) {
                            // Answers 1 and 2 are turned into exceptions so that they take the
                            // same way to the alert as a failed query.
                            const int answer = sdk::Alipay::payOrder(orderString, kAppScheme);
                            if (answer == 2) throw NamedException("", paymentText("0105", "签名错误！"));
                            if (answer == 1)
                                throw NamedException("", paymentText("0104", "您还没有安装支付宝快捷支付，请先安装。"));
                        }
                    }
                } else if (group.gateFlag == 4 && group.subGateways) {
                    for (const auto& gateway : *group.subGateways) {
                        if (gateway.payGate != 43) continue;
                        const std::string paymentUrl = Url::escapeAddress(gateway.paymentUrl);
                        // The check reads the escaped address, the same text that is then extended
                        // and loaded. A refused address ends in the alert for a closed channel,
                        // not in an empty page.
                        if (!payment::isUsableGatewayAddress(paymentUrl))
                            throw NamedException("", payment::closedChannelText());
                        const std::string address = payment::appendQuery(
                            paymentUrl,
                            {{"versionNo", version}, {"terminalType", "i"}, {"subterminalType", "i"}, {"userId", userId}});
                        foundation::Dispatch::mainAsync([weak, address] {
                            if (auto s = weak.lock()) s->jump(address);
                        });
                        // The first match is enough; going on could load a second page over the
                        // first.
                        break;
                    }
                }
            } else if (gateways) {
                foundation::Dispatch::mainAsync([weak, gateways = std::move(*gateways)]() mutable {
                    if (auto s = weak.lock()) s->showGateways(std::move(gateways));
                });
            }
        } catch (const NamedException& e) {
            failure = e.reason();
        } catch (const std::exception&) {
            failure = std::string();
        }
        finishOnMain(weak, failure);
    });
}

// Sorts the groups by gateFlag: 1 credit card, 2 debit card, 4 third party. Other flags are
// ignored, and of two groups with the same flag the later one stays. A tab whose group did not
// come keeps an empty optional and shows no rows.
void PaymentViewController::showGateways(std::vector<AirGateWay> gateways) {
    myTableView_->setHidden(false);
    bottomView_->setHidden(false);
    for (auto& g : gateways) {
        if (g.gateFlag == 1) {
            xykWay_ = g;
            subGateWays_ = g.subGateways.value_or(std::vector<SubGateways>());
        } else if (g.gateFlag == 2) {
            jjkWay_ = g;
        } else if (g.gateFlag == 4) {
            dsfWay_ = g;
        }
    }
    myTableView_->reloadData();
}

void PaymentViewController::changeGateWay(int tag) {
    static const std::map<int, std::pair<const char*, const char*>> kEvents = {
        {kCreditTag, {"CreditCard", "xyk"}}, {kDebitTag, {"DebitCard", "jjk"}}, {kOtherTag, {"BankCard", "dsf"}}};
    // A null pointer means an unknown tag, while a pointer to an empty optional means a known tab
    // without gateways. The first leaves selection and rows as they are; the second selects the
    // tab and empties the table.
    const std::optional<AirGateWay>* way = nullptr;
    if (tag == kCreditTag) way = &xykWay_;
    else if (tag == kDebitTag) way = &jjkWay_;
    else if (tag == kOtherTag) way = &dsfWay_;
    if (way) {
        for (const auto& b : {xykBtn_, jjkBtn_, dsfBtn_}) {
            b->setSelected(b->tag() == tag);
            b->setHighlighted(b->tag() == tag);
        }
        subGateWays_ = *way && (*way)->subGateways ? *(*way)->subGateways : std::vector<SubGateways>();
        // at() cannot throw here, since way is set only for the three tags in the map. The debit
        // tab, for example, reports "DebitCard" with "jjk".
        const auto& [key, value] = kEvents.at(tag);
        sdk::Analytics::event(" /Card", {{"description", "choose_Card"}, {"type", "click"}, {key, value}});
    }
    myTableView_->reloadData();
}

// Derives the rows from the selected tab at each call. Row count, cells and taps all go through
// here, so they agree as long as the table is reloaded after a change of tab.
std::vector<SubGateways> PaymentViewController::selectedGateways() const {
    const std::optional<AirGateWay>* way = nullptr;
    if (xykBtn_->isSelected()) way = &xykWay_;
    else if (jjkBtn_->isSelected()) way = &jjkWay_;
    else if (dsfBtn_->isSelected()) way = &dsfWay_;
    if (!way || !*way || !(*way)->subGateways) return {};
    return *(*way)->subGateways;
}

int PaymentViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(selectedGateways().size()); }

// The identifier holds section and row, as in "cell_0_2", so a reused cell comes from the same
// position but perhaps from another tab. Everything that depends on the tab is therefore set after
// the creation block, on the views found by tags 11 to 13.
std::shared_ptr<ui::TableViewCell> PaymentViewController::cellForRow(ui::TableView& t, ui::IndexPath ip) {
    char identifier[32];
    std::snprintf(identifier, sizeof identifier, "cell_%d_%d", ip.section, ip.row);
    auto cell = t.dequeueReusableCell(identifier);
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, identifier);
        cell->setBackgroundColor(ui::Color::clear());
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        auto picture = std::make_shared<ui::ImageView>();
        picture->setTag(11);
        cell->contentView()->addSubview(picture);
        auto name = std::make_shared<ui::Label>();
        name->setTag(12);
        name->setTextColor(ui::Color::black());
        name->setFont(ui::Font::system(14));
        name->setBackgroundColor(ui::Color::clear());
        cell->contentView()->addSubview(name);
        auto line = std::make_shared<ui::View>();
        line->setTag(13);
        line->setBackgroundColor(ui::Color::rgb(200, 199, 204));
        cell->contentView()->addSubview(line);
    }
    const auto gateways = selectedGateways();
    // A row beyond the present list returns a cell without new content instead of reading past the
    // end.
    if (ip.row >= static_cast<int>(gateways.size())) return cell;
    const SubGateways& g = gateways[ip.row];
    auto picture = std::dynamic_pointer_cast<ui::ImageView>(cell->contentView()->viewWithTag(11));
    auto name = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(12));
    auto line = cell->contentView()->viewWithTag(13);
    // Without a secondPayGate the two numbers are joined as text: gateFlag 1 and payGate 43 name
    // "143.jpg".
    const std::string imageName = g.secondPayGate.empty()
                                      ? std::to_string(g.gateFlag) + std::to_string(g.payGate) + ".jpg"
                                      : g.secondPayGate + ".jpg";
    picture->setImage(ui::Image::named(imageName));
    name->setText(g.subPayGateName);
    const bool last = ip.row + 1 == static_cast<int>(gateways.size());
    // Third-party logos are 87 points wide against 40 for bank cards, so their names start further
    // right, at 125 instead of 60.
    if (dsfBtn_->isSelected()) {
        picture->setFrame({10, 2, 87, 40});
        name->setFrame({125, 0, 180, 44});
        line->setFrame({-10, 43, 340, 1});
    } else {
        picture->setFrame({10, 2, 40, 40});
        name->setFrame({60, 0, 200, 44});
        // Between card rows the line starts at 55, clear of the logo; under the last row it spans
        // the full width to close the list.
        line->setFrame(last ? ui::Rect(-10, 43, 340, 1) : ui::Rect(55, 43, 270, 1));
    }
    return cell;
}

// Adds the query the gateway page expects to its escaped address. With whichPay_ at 1 only
// version, terminal and user go along; otherwise device, order and gateway fields follow too. A
// missing order gives a moneyClassId of 0 and an empty flightBgAppId.
std::string PaymentViewController::gatewayAddress(const SubGateways& gateway) const {
    const std::string version = paymentShortVersion();
    const std::string userId = User::sharedInstance()->userId();
    const std::string paymentUrl = Url::escapeAddress(gateway.paymentUrl);
    if (whichPay_ == 1)
        return payment::appendQuery(paymentUrl,
                                    {{"versionNo", version}, {"terminalType", "i"}, {"subterminalType", "i"}, {"userId", userId}});
    return payment::appendQuery(paymentUrl,
                                {{"versionNo", version},
                                 {"terminalType", "i"},
                                 {"subterminalType", "i"},
                                 {"channelId", "-2"},
                                 {"deviceSN", DeviceInfo::getCurrentDeviceUUID()},
                                 {"userId", userId},
                                 {"orderOrigin", "0"},
                                 {"moneyClassId", std::to_string(order_ ? order_->moneyClassId : 0)},
                                 {"flightBgAppId", order_ ? order_->flightBgAppId.value_or("") : ""},
                                 {"cardType", ""},
                                 {"payGate", "pg" + gateway.subPayGateName},
                                 {"secondPayGate", "subpg" + gateway.subPayGateName}});
}

// Checks the row and the address before anything opens, then chooses by name: a gateway whose name
// contains "微信" goes to the WeChat application, any other opens its address in a
// PayWebViewController.
void PaymentViewController::didSelectRow(ui::TableView&, ui::IndexPath ip) {
    const auto gateways = selectedGateways();
    if (ip.row < 0 || ip.row >= static_cast<int>(gateways.size())) return;
    const SubGateways& gateway = gateways[ip.row];
    // The host may write spaces or Chinese text into the address: escaped, it is one address
    // that the check, the page and the WeChat query all read.
    if (!payment::isUsableGatewayAddress(Url::escapeAddress(gateway.paymentUrl))) {
        Notify::showAlertDialog({}, payment::closedChannelText());
        return;
    }
    const std::string address = gatewayAddress(gateway);
    if (gateway.subPayGateName.find("微信") == std::string::npos) {
        auto page = std::make_shared<PayWebViewController>();
        page->setTitle(gateway.subPayGateName);
        page->setUrlString(address);
        if (auto nav = navigationController()) nav->push(page, true);
        return;
    }
    // Asked before the indicator is shown and the query sent, as without the application there is
    // nothing to hand the payment to.
    if (!sdk::WeChat::isWXAppInstalled()) {
        Notify::showAlertDialog(selfAs<PaymentViewController>(), paymentText("0107", "您还未安装微信客户端！"));
        return;
    }
    // Nonce and time stamp are made once and kept in arg, because wxPay() uses them both in the
    // query and in the request to WeChat, whose signature covers them.
    WxPayArg arg;
    arg.nonceStr = payment::makeNonce();
    arg.timeStamp = static_cast<std::int32_t>(
        foundation::toSeconds(foundation::Clock::current().wallNow().time_since_epoch()));
    arg.url = address;
    ProgressIndicator::showDialWithView(view());
    wxPay(std::move(arg));
}

// Fetches the prepared payment on a worker queue and passes it to WeChat. finishOnMain() then
// removes the indicator that didSelectRow() put up, on success as on failure.
void PaymentViewController::wxPay(WxPayArg arg) {
    auto weak = std::weak_ptr(selfAs<PaymentViewController>());
    foundation::Dispatch::globalAsync([weak, arg = std::move(arg)] {
        std::optional<std::string> failure;
        try {
            const WxPayBean bean = AirPaymentService::getInstanse()->queryWxPayBean(arg);
            sdk::WeChat::PayReq request;
            request.partnerId = bean.partnerId;
            request.prepayId = bean.prepayId;
            // These two come from arg and not from the reply; other values would not match the
            // signature in bean.sign.
            request.nonceStr = arg.nonceStr;
            request.timeStamp = static_cast<std::uint32_t>(arg.timeStamp);
            // WeChat expects the prefix within the value, so a package of "WXPay" is sent as
            // "Sign=WXPay".
            request.package = "Sign=" + bean.package;
            request.sign = bean.sign;
            sdk::WeChat::safeSendReq(request);
        } catch (const NamedException& e) {
            failure = e.reason();
        } catch (const std::exception&) {
            failure = std::string();
        }
        finishOnMain(weak, failure);
    });
}

// Embedded page -----------------------------------------------------------------------------

void PaymentViewController::jump(const std::string& address) {
    // The placeholder or an earlier page is taken off first, so that only one web view lies over
    // the table. The new one has this screen as its delegate, which brings its navigation to
    // shouldStartLoad() below.
    if (myWebView_) myWebView_->removeFromSuperview();
    myWebView_ = PayWebViewController::makePageView(*this, selfAs<PaymentViewController>(), address);
    ProgressIndicator::hideDialWithView(view());
}

// Steps back within the embedded page while it has history. The placeholder has none, so without a
// page this leaves the screen.
void PaymentViewController::goBack() {
    if (myWebView_ && myWebView_->canGoBack()) myWebView_->goBack();
    else if (auto nav = navigationController()) nav->pop(true);
}

// Handles the order list marker for the embedded page and leaves the other markers to
// PayWebViewController. The list needs a login: a logged-in user gets it pushed, anyone else gets
// the login screen with the list attached as its object. The marker address itself is never
// loaded.
bool PaymentViewController::shouldStartLoad(ui::WebView&, const net::URLRequest& request, ui::WebNavigationType) {
    const std::string url = request.url();
    if (PayWebViewController::isOrderListMarker(url)) {
        auto nav = navigationController();
        if (!nav) return false;
        try {
            auto list = std::make_shared<AirOrderListViewController>("AirOrderListViewController");
            if (User::sharedInstance()->isLoggedIn()) {
                list->setIfRefresh(false);
                nav->push(list, true);
            } else {
                // This screen does not take the login callback: after a login the traveller is back here.
                auto login = std::make_shared<LoginViewController>("LoginViewController");
                login->setLoginViewCallbackDelegate(selfAs<PaymentViewController>());
                login->setObject(std::shared_ptr<ui::ViewController>(list));
                nav->push(login, true);
            }
        } catch (const std::exception& e) {
            Notify::showAlertDialog({}, std::string(e.what()));
        }
        return false;
    }
    return PayWebViewController::followPageLinks(selfAs<PaymentViewController>(), url);
}

// The load events share the handling of the separate payment page, so indicator and network alert
// behave alike in both places.
void PaymentViewController::didStartLoad(ui::WebView&) { PayWebViewController::pageStarted(*this); }
void PaymentViewController::didFinishLoad(ui::WebView&) { PayWebViewController::pageFinished(*this); }
void PaymentViewController::didFailLoad(ui::WebView&, const net::NetError&) { PayWebViewController::pageFailed(*this); }
