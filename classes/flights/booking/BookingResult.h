#pragma once
// What every booking request and the booking data centre hand their finish block: the result
// dictionary ("RequestResultStatus", "ResponeseMessage", "kStatusCodeKey",
// "kResponesePassword2Key", and a JSON payload under "ResponeseData") and, for payloads that
// are records rather than JSON (the booking state, a flight list, an order, document types),
// the record itself.
#include <any>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "classes/common/RequestResult.h"

struct BookingResult {
    nlohmann::json dict = nlohmann::json::object();
    std::any record; // a std::shared_ptr<T> when the payload is a record

    BookingResult() = default;
    BookingResult(nlohmann::json d) : dict(std::move(d)) {}
    template <class T>
    static BookingResult withRecord(std::shared_ptr<T> value) {
        BookingResult r(RequestResult::success(nullptr));
        r.record = std::move(value);
        return r;
    }

    bool ok() const { return RequestResult::isSuccess(dict); }
    const nlohmann::json& data() const {
        static const nlohmann::json none;
        auto it = dict.find(RequestResult::kDataKey);
        return it == dict.end() ? none : *it;
    }
    std::string text(const char* key) const {
        auto it = dict.find(key);
        return it != dict.end() && it->is_string() ? it->get<std::string>() : std::string();
    }
    std::string message() const { return text(RequestResult::kMessageKey); }
    std::string statusCode() const { return text(RequestResult::kStatusCodeKey); }
    template <class T>
    std::shared_ptr<T> get() const {
        auto p = std::any_cast<std::shared_ptr<T>>(&record);
        return p ? *p : nullptr;
    }
};
