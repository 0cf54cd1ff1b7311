#pragma once
// The demo's saved passengers, document types and countries, and the demo host's saved-passenger
// service under the fixed key pair that its key-pair endpoint hands out.
#include <memory>

#include <nlohmann/json.hpp>

#include "hostsim/protocol/PassengerRoutes.h"

namespace hostsim {
class FakeHost;

// The document types of the domestic ("100") and the international route kind.
nlohmann::json samplePassengerCardTypes(bool domestic);
nlohmann::json samplePassengerCountries();
// Gives `ph` the reference lists and the demo accounts as users, without passengers.
void fillSamplePassengerLists(PassengerHost& ph);
// The demo accounts' saved passengers, their ages on the host's clock: adults, one over 70, a
// child of eleven and a passport valid for years yet.
void fillSamplePassengers(PassengerHost& ph);
std::shared_ptr<PassengerHost> installSamplePassengers(FakeHost& host);
} // namespace hostsim
