#pragma once
// Advertisements: the home carousel's listing (template "AD_P_005" on the e-business platform),
// the feature strips' listings (templates "AD_P_001", "AD_P_002", "AD_P_003" on the main
// service), the activity area's page (template "AD_P_006" on the mobile web site), their
// pictures (small PNGs) and the pages they open. Each advertisement carries its title. Addresses point back at the
// host that answered, and carry the page flags and application keys the client reads.
namespace hostsim {
class FakeHost;
inline constexpr const char* kHomeBannersPath =
    "ZOzedevidIruvurir/m/advertisement/queryAdvertisement?adTemplateCode=AD_P_005";
inline constexpr const char* kFeatureBannersPath =
    "tovane3g/remote/wr/queryAd.wr?action=queryAdvertisementByTempCode_G_500_I_400";
inline constexpr const char* kActivityAreaPath =
    "advertisement/advertisement.do?action=getAdvertisementByCode&adTemplateCode=AD_P_006";
inline constexpr const char* kBannerPicturesFolder = "advertisement/img/"; // home1.png ... strip3.png
inline constexpr const char* kBannerPagesFolder = "advertisement/page/";   // spring.html ...
void installBanners(FakeHost& host);
} // namespace hostsim
