#pragma once
// Reads the route archive of the current interface language back into tables. Keeps the last
// tables read when the archive is missing or empty.
#include <memory>
#include <mutex>

#include "classes/refdata/route/RouteTables.h"

class LocalAirlinesPicker {
public:
    static std::shared_ptr<LocalAirlinesPicker> initSingletonInstance();

    // Raises std::runtime_error for an archive of the wrong shape.
    void initLocalCityAndAirlinesInfo();
    // The tables of the last successful read; nothing before the first.
    std::shared_ptr<const AirlinesTables> tables() const;

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const AirlinesTables> tables_;
};
