#pragma once
// The common web screen: one page of the airline's sites under the base screen's bar. Around
// the page it adds what the page's address asks for through the link keys: a share button, a
// remind bar that schedules a reminder for a promotion's start (its title follows what the
// reminders' store kept; a change it refuses is said), and the interception of links
// that open the flight screens instead of a page. Before the first load a probe request checks
// that the page answers; a page that cannot be loaded shows a failure panel with a retry
// button, from the moment the screen has appeared. The page the probe fetched is the one shown
// (pages such as a boarding pass are fetched once); only an answer without a page of its own
// (a redirect not followed) or one too large to keep lets the web view ask again. The title is
// the opener's.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "classes/screens/MyNavigationViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/net/URLConnectionDelegate.h"
#include "platform/ui/WebView.h"

namespace net {
class URLConnection;
}
namespace ui {
class BarButtonItem;
class Label;
} // namespace ui

class CommonWebViewController : public MyNavigationViewController,
                                public ui::WebViewDelegate,
                                public net::URLConnectionDelegate {
public:
    using MyNavigationViewController::MyNavigationViewController;
    ~CommonWebViewController() override;
    std::string className() const override { return "CommonWebViewController"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    // Back steps through the page history; a page marked "back" closes the screen as it steps.
    PageBack stepBackInsidePage() override;

    // Set by the opener before the push.
    std::shared_ptr<ui::WebView> myWebView() const { return myWebView_; }
    void setMyWebView(std::shared_ptr<ui::WebView> w) { myWebView_ = std::move(w); }
    const std::string& urlString() const { return urlString_; }
    void setUrlString(std::string url) { urlString_ = std::move(url); }
    const std::string& from() const { return from_; }
    void setFrom(std::string f) { from_ = std::move(f); }
    const std::string& meg() const { return meg_; }
    void setMeg(std::string m) { meg_ = std::move(m); }
    const std::string& shorUrl() const { return shorUrl_; }
    void setShorUrl(std::string u) { shorUrl_ = std::move(u); }
    const std::optional<std::string>& shareContent() const { return shareContent_; }
    void setShareContent(std::optional<std::string> s) { shareContent_ = std::move(s); }
    const std::optional<foundation::WallTime>& adDate() const { return adDate_; }
    void setAdDate(std::optional<foundation::WallTime> d) { adDate_ = d; }
    bool isShare() const { return isShare_; }
    void setIsShare(bool b) { isShare_ = b; }
    bool isAct() const { return isAct_; }
    void setIsAct(bool b) { isAct_ = b; }
    bool isBack() const { return isBack_; }
    void setIsBack(bool b) { isBack_ = b; }

    std::shared_ptr<ui::View> loadFailView() const { return loadFailView_; }
    std::shared_ptr<ui::Label> loadFailDesLabel() const { return loadFailDesLabel_; }
    std::shared_ptr<ui::Button> refreashBtn() const { return refreashBtn_; }
    std::shared_ptr<ui::Button> remindBtn() const { return remindBtn_; }
    std::shared_ptr<ui::BarButtonItem> shareBtn() const { return shareBtn_; }

    // Probe answers.
    void didReceiveResponse(net::URLConnection& c, const net::URLResponse& response) override;
    void didReceiveData(net::URLConnection& c, std::string_view data) override;
    void didFinishLoading(net::URLConnection& c) override;
    void didFailWithError(net::URLConnection& c, const net::NetError& error) override;
    // Web view progress and the examination of every request.
    void didStartLoad(ui::WebView& w) override;
    void didFinishLoad(ui::WebView& w) override;
    void didFailLoad(ui::WebView& w, const net::NetError& error) override;
    bool shouldStartLoad(ui::WebView& w, const net::URLRequest& request, ui::WebNavigationType type) override;

    void loadFailViewSetting();
    void showLoadFailView();
    void clickRefreashBtn();
    void rightBtnClick();
    void noteBtnClicked();
    void hidRemindBtn();
    void flightBack();
    void pushToActivityFlights(const std::string& url);
    void setscrollEnabled(bool enabled);

    static nlohmann::json getGotoFlightListDic(const std::string& url);
    static nlohmann::json getGotoFlightQueryDic(const std::string& url);
    static std::vector<std::string> splitUrl(const std::string& text, const std::string& flag);

private:
    std::string escapedUrl() const;
    void startProbe(net::CachePolicy policy);
    void loadPageInWebView();
    void applyPageFlags();
    bool remindBarWanted() const;
    void showRemindBar();
    void fitWebViewToRemindBar();
    void setRemindTitle();
    void openFlightTabBar(const nlohmann::json& queryDic);
    void probeFailed();

    std::shared_ptr<ui::WebView> myWebView_;
    std::string urlString_;
    std::string from_;
    std::string meg_;
    std::string shorUrl_;
    std::optional<std::string> shareContent_;
    std::optional<foundation::WallTime> adDate_;
    bool isShare_ = false;
    bool isAct_ = false;
    bool isBack_ = false;

    std::shared_ptr<ui::View> loadFailView_;
    std::shared_ptr<ui::Label> loadFailDesLabel_;
    std::shared_ptr<ui::Button> refreashBtn_;
    std::shared_ptr<ui::Button> remindBtn_;
    std::shared_ptr<ui::BarButtonItem> shareBtn_;
    std::shared_ptr<net::URLConnection> probe_;
    std::string probedPage_;

    bool isRefreshPage_ = false;
    bool isHaveLoadView_ = false;
    bool loadWebFailed_ = false;
    bool progressIndicatorShow_ = false;
    bool noteAd_ = false;
};
