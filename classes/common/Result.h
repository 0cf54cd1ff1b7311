#pragma once
// A value or the text of why there is none. Requests and parsers hand this back instead of
// throwing, so a caller checks once: `auto r = parse(x); if (!r) return fail(r.error());`.
// The failure text is the one to show the traveller (already translated); `code` is the host's
// refusal code when it gave one ("ERR803-021"), empty otherwise.
#include <string>
#include <utility>
#include <variant>

struct Failure {
    std::string text;
    std::string code;
};

template <class T>
class Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const Failure& failure() const { return std::get<1>(state_); }
    const std::string& error() const { return failure().text; }
    const std::string& code() const { return failure().code; }

private:
    std::variant<T, Failure> state_;
};
