#pragma once
// The taxi screens' one booking state, shared for the life of the process and never reset: the
// map home puts the located pick-up address here, the address choice and the form fill it, the
// booking request reads it, the bookings list hands its chosen record to the detail through it.
// It also keeps the device's booking history (one archive file per interface language): loaded
// off the main thread and swapped in on the main thread, so a reader sees the old list or the
// new one whole; an append writes the file only, and the list takes it at the next load.
// Main thread only, apart from the file read.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/services/taxi/TaxiOrderModel.h"

class BookTaxiModel {
public:
    static constexpr const char* kHistoryName = "TaxiOrderHistory.txt";

    static std::shared_ptr<BookTaxiModel> shareInstance();

    bool isLocationSuccess = false;
    std::string startAddress, endAddress, startLatitude, startLongitude;
    // "5" a destination promotion, "6" a place-search result; nothing until one is chosen.
    std::optional<std::string> isAirPort;
    // "yyyy-MM-dd HH:mm:ss" as the taxi host reads it: in its own zone, whatever the phone's.
    std::string bookDate;
    static constexpr const char* kHostTimeZone = "Asia/Shanghai";
    std::string userName, userTel, checkMsg;
    std::string orderNumber;
    std::shared_ptr<TaxiOrderModel> taxiOrderModel;

    std::vector<TaxiOrderModel>& arrayBookHistoryList() { return history_; }

    // Reads the history file on a background queue; the list is replaced on the main queue, and
    // only when the file holds an array. `done` runs on the main queue after that.
    void loadHistory(std::function<void()> done = {});
    // Reads it here and now (the main thread).
    void loadHistoryNow();
    // Appends this booking (name, both addresses, phone) to the file, not to the list.
    bool saveLocalData() const;
    // Whether the loaded history holds the number (exact text); an empty history knows none.
    bool isContainPhone(const std::string& phone) const;

private:
    static std::optional<std::vector<TaxiOrderModel>> readHistory();
    std::vector<TaxiOrderModel> history_;
};
