#pragma once
// Shared pieces of the route-network and location tests: a small route reply builder, a fake
// host with every root pointed at it, and a way to run blocking calls off the main thread.
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "hostsim/FakeHost.h"
#include "hostsim/Reply.h"

namespace refdatatest {

// A reply with cities given as record strings and routes by city name.
struct ReplyBuilder {
    nlohmann::ordered_json domestic = nlohmann::ordered_json::object();
    nlohmann::ordered_json international = nlohmann::ordered_json::object();
    nlohmann::ordered_json hot = nlohmann::ordered_json::object();
    nlohmann::ordered_json flights = nlohmann::ordered_json::object();
    std::optional<std::string> enabled = "true";
    std::optional<std::string> name = "Lanyu";

    ReplyBuilder& city(const std::string& key, const std::string& record, bool isHot = false);
    ReplyBuilder& abroad(const std::string& area, const std::string& key, const std::string& record);
    ReplyBuilder& route(const std::string& from, std::vector<std::string> domesticTo,
                        nlohmann::ordered_json internationalTo = nlohmann::ordered_json::object());
    std::string body() const;
};

// A small network: Beijing, Shanghai (hot), Guangzhou, Hong Kong and Tokyo abroad.
ReplyBuilder smallNetwork();

class HostTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs fn on a background queue and turns the main loop until it is done. Returns the
    // reason of a NamedException it raised, with its name before a "|".
    std::optional<std::string> offMain(const std::function<void()>& fn);
    void waitFor(const std::function<bool()>& pred);
    // The key answers with this reply, whatever the method.
    void serve(const std::string& key, const hostsim::Reply& reply);
    hostsim::FakeHost host;
};

void setLanguage(const std::string& language);

} // namespace refdatatest
