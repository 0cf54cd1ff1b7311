/*
 * Turns device fixes into the shared user position and sends geocoding queries to the service. A
 * start request is queued to the main thread, where the location manager is set up; each fix is
 * converted if it lies inside the China box, written to the shared record and then offered to the
 * delegate. Geocoding has an asynchronous route, where both directions meet in one method that
 * checks the reply, and a blocking route that returns the parsed reply and fills blank input with
 * defaults.
 */
#include "classes/refdata/location/LocationNetwork.h"

#include <cstdio>

#include "classes/common/HttpRequest.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/ReplyExamination.h"
#include "classes/common/SharedInstance.h"
#include "classes/common/StringUtil.h"
#include "classes/common/Url.h"
#include "classes/refdata/location/LocationInfo.h"
#include "classes/refdata/location/LocationManage.h"
#include "classes/refdata/location/WGS84TOGCJ02.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/Device.h"

namespace {
SharedInstance<LocationNetwork> gLocationNetworkInstance;

std::string degrees(double v) {
    char buf[64];
    // Six decimals, so 31.249161710015 becomes "31.249162".
    std::snprintf(buf, sizeof buf, "%f", v);
    return buf;
}
} // namespace

std::shared_ptr<LocationNetwork> LocationNetwork::shareInstance() {
    return gLocationNetworkInstance.get(create);
}

std::shared_ptr<LocationNetwork> LocationNetwork::create() { return std::make_shared<LocationNetwork>(); }

std::shared_ptr<device::LocationManager> LocationNetwork::locationManageSystem() {
    if (!manager_) {
        manager_ = device::LocationManager::create();
        // The instance must already be owned by a shared_ptr here, as create() ensures; otherwise
        // weak_from_this() is empty and no fix reaches it.
        manager_->setDelegate(weak_from_this());
        manager_->setDesiredAccuracy(device::LocationManager::kAccuracyBest);
        manager_->setDistanceFilter(1000);
    }
    return manager_;
}

std::shared_ptr<LocationManage> LocationNetwork::locationManageCustom() {
    if (!custom_) custom_ = LocationManage::shareInstance();
    return custom_;
}

void LocationNetwork::startLocation() {
    // The queued block holds a weak pointer, so a pending start does not keep a discarded instance
    // alive; it then finds nothing and returns.
    std::weak_ptr<LocationNetwork> weak = weak_from_this();
    foundation::Dispatch::mainAsync([weak] {
        auto self = weak.lock();
        if (!self) return;
        auto manager = self->locationManageSystem();
        // Locating serves screens in use only; the service never needs the position in the
        // background, so it asks for no more than when-in-use permission.
        if (ui::Device::systemVersionNumber() >= 8) manager->requestWhenInUseAuthorization();
        manager->startUpdatingLocation();
    });
}

void LocationNetwork::stopLocation() {
    // Tests the member instead of calling locationManageSystem(), which would create a manager
    // just to stop it.
    if (manager_) manager_->stopUpdatingLocation();
}

void LocationNetwork::didUpdateToLocation(device::LocationManager&,
                                          const std::optional<device::Location>& newLocation,
                                          const std::optional<device::Location>&) {
    auto record = locationManageCustom()->userLocation();
    // A missing fix is treated as 0,0. Its longitude is below 72.004, so it takes the outside
    // branch: currentLocation becomes empty and both texts read "0.000000".
    const WGS84TOGCJ02::Coordinate raw =
        newLocation ? WGS84TOGCJ02::Coordinate{newLocation->coordinate.latitude, newLocation->coordinate.longitude}
                    : WGS84TOGCJ02::Coordinate{0, 0};
    if (WGS84TOGCJ02::isLoactionOutOfChina(raw)) {
        record->currentLocation = newLocation;
        record->latitude = degrees(raw.first);
        record->longitude = degrees(raw.second);
    } else {
        const auto gcj = WGS84TOGCJ02::transformFromWGSToGCJ(raw);
        // Rebuilt from the converted pair alone, so currentLocation agrees with the two texts;
        // nothing else from the original fix is passed on.
        record->currentLocation = device::Location::fromCoordinate({gcj.first, gcj.second});
        record->latitude = degrees(gcj.first);
        record->longitude = degrees(gcj.second);
    }
    auto d = delegate();
    // The record is complete before the delegate sees it. With no delegate, or one that declines
    // successes, updates keep running and later fixes go on refreshing the record.
    if (d && d->respondsToLocationSuccess()) {
        d->locationSuccess(record);
        stopLocation();
    }
}

void LocationNetwork::didFailWithError(device::LocationManager&, const device::LocationError& error) {
    if (auto d = delegate()) d->locationFail(error);
}

void LocationNetwork::geocode(const char* path, const Params& fields, Success success, Failure errorHandler) {
    RequestDict dict;
    dict.URL = path;
    if (!fields.empty()) dict.Params = fields;
    // The same handler serves request errors and, through the copy captured below, replies that
    // fail the checks.
    dict.ErrorBlock = errorHandler;
    dict.ResponeseBlock = [success, errorHandler](const OperationPtr& op) {
        ReplyTexts texts = ReplyTexts::plain();
        texts.noBody = localized("trip_taxi_controller_BookTaxi_04005", "网络连接异常,请稍后再试!");
        texts.notJson = texts.notObject = "返回数据格式错误";
        // Holds either the parsed reply or a failure. The global ::Failure is spelled out below
        // because the plain name means this class's handler type here.
        auto reply = examineReply(*op, texts);
        // An empty dictionary carries no address either.
        if (reply && reply->empty()) reply = ::Failure{texts.notObject, {}};
        if (!reply) {
            if (errorHandler) errorHandler(reply.error());
            return;
        }
        if (success) success(*reply);
    };
    requestWithParams(dict);
}

void LocationNetwork::getAddressListBaiduMapLat(const std::string& lat, const std::string& lon, Success success,
                                                Failure errorHandler) {
    // One parameter carries both numbers, latitude first: "31.2" and "121.4" are sent as
    // "31.2,121.4".
    geocode(kReversePath, Params{{"location", lat + "," + lon}, {"pois", "0"}}, std::move(success),
            std::move(errorHandler));
}

void LocationNetwork::getAddressListBaiduMapForAddress(const std::optional<std::string>& address, Success success,
                                                       Failure errorHandler) {
    Params fields;
    // An absent address sends no such field, while an empty string is still sent as an empty one.
    // The blocking twin puts a default in both cases.
    if (address) fields["address"] = *address;
    geocode(kForwardPath, fields, std::move(success), std::move(errorHandler));
}

namespace {
std::optional<nlohmann::json> syncGeocode(const char* path, const HttpRequest::Params& fields) {
    HttpRequest request(Url::appendToTovane3GRootUrl(path), fields);
    auto body = request.doRequest();
    // No body ends here, before parsing; an exception from the request passes through to the
    // caller.
    if (!body) return std::nullopt;
    return parseReplyBody(*body);
}
} // namespace

std::optional<nlohmann::json> LocationNetwork::getAdrByLocationLat(const std::string& lat, const std::string& lon) {
    // The two defaults apply separately, so a blank latitude is filled in while a given longitude
    // is kept.
    const std::string la = StringUtil::isEmpty(lat) ? "31.249161710015" : lat;
    const std::string lo = StringUtil::isEmpty(lon) ? "121.48789948569" : lon;
    return syncGeocode(kReversePath, {{"location", la + "," + lo}, {"pois", "0"}});
}

std::optional<nlohmann::json> LocationNetwork::getLatLngByBaiduMapForAddress(const std::optional<std::string>& address) {
    // The absence test must come first, since the emptiness test reads the value inside the
    // optional.
    const std::string a = !address || StringUtil::isEmpty(*address) ? "上海市黄浦区人民大道" : *address;
    return syncGeocode(kForwardPath, {{"address", a}});
}
