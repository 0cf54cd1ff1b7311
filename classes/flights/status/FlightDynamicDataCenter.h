#pragma once
// What the flight-status screens call: one engine for the life of the process, each operation
// handing the engine's answer to the caller unchanged, and the followed-flight string, all that
// flight status keeps on the device. The string ("attentFlight", a clearable text file,
// the same in every language) lists the followed flight numbers as the host spelled them, each
// followed by "|", in the order they were followed. Any thread may call; handlers run on the
// main thread, and the batch query reads the string and sends from the main loop.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "classes/flights/status/FlightDynamicEngine.h"

class FlightDynamicDataCenter {
public:
    using Params = BaseEngine::Params;
    using ErrorHandler = FlightDynamicEngine::ErrorHandler;
    using Records = FlightDynamicEngine::Records;

    static constexpr const char* kAttentFile = "attentFlight";
    static constexpr int kMaxAttentFlights = 5;

    static std::shared_ptr<FlightDynamicDataCenter> sharedInstance();

    static void getFlightDynamic_DataCenter(const Params& fields,
                                            std::function<void(FlightDynamicEngine::StatusResult)> success,
                                            ErrorHandler error);
    // Nothing followed: the error handler hears an empty text at once and nothing is sent.
    static void getAttentFlights_DataCenter(std::function<void(Records)> success, ErrorHandler error);
    static void getAirlinesCitys_DataCenter(std::function<void(std::optional<nlohmann::json>)> success,
                                            ErrorHandler error);
    static void getAderUrls_DataCenter(const Params& fields, std::function<void(nlohmann::json)> success,
                                       ErrorHandler error);
    static void getImageWithURL_DataCenter(const std::string& url, std::function<void(foundation::Image)> success,
                                           ErrorHandler error);

    // The followed-flight string ("" when nothing is followed) and its store.
    static std::string attentFlightString();
    // False when it could not be stored.
    static bool saveAttentFlightString(const std::string& text);
    // The string's "|"-separated parts, empty ones included.
    static std::vector<std::string> attentParts(const std::string& text);

    std::shared_ptr<FlightDynamicEngine> currentEngine() const { return currentEngine_; }

    FlightDynamicDataCenter();

private:
    std::shared_ptr<FlightDynamicEngine> currentEngine_;
};
