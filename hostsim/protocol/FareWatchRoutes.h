#pragma once
// The fare watches on the fake host: a page of a traveller's watches, add, change and delete,
// keyed by the request's "userId". Every field the client must send is checked; an eleventh
// watch, an unknown "bookId" or a watch of another traveller is refused with "errMsg". The
// in-app way's account comes back behind a two-character prefix, as the real host stores it.
// Every answer says "Etag: 200", so the client keeps none of these replies. A test can make
// the next answer on a path anything a real host sends, and set a watch's status.
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hostsim/Reply.h"

namespace hostsim {

class FakeHost;
struct Request;

class FareWatchHost {
public:
    static constexpr const char* kListPath = "tovane3g/remote/wr/flightBook.wr?action=queryBookTickets";
    static constexpr const char* kAddPath = "tovane3g/remote/wr/flightBook.wr?action=addBookTickets";
    static constexpr const char* kUpdatePath = "tovane3g/remote/wr/flightBook.wr?action=updateBookTickets";
    static constexpr const char* kDeletePath = "tovane3g/remote/wr/flightBook.wr?action=delBookTickets";
    static constexpr int kLimit = 10;
    static constexpr const char* kProgramPrefix = "ID";

    // A watch as the list sends it ("bookId" is given by the host). Returns its id.
    int addWatch(const std::string& userId, nlohmann::json entry);
    std::vector<nlohmann::json> watches(const std::string& userId) const;
    void setStatus(int bookId, int status);

    // The next request on `path` gets `reply` as it stands (one per call, in order).
    void failNext(const std::string& path, Reply reply);

    Reply list(const Request& r);
    Reply add(const Request& r);
    Reply update(const Request& r);
    Reply remove(const Request& r);

private:
    Reply answer(const std::string& path, const Request& r, Reply (FareWatchHost::*work)(const Request&));
    Reply doList(const Request& r);
    Reply doAdd(const Request& r);
    Reply doUpdate(const Request& r);
    Reply doRemove(const Request& r);
    // The watch's entry from a request's fields, or the refusal text when a field is missing.
    std::string readWatch(const Request& r, nlohmann::json& entry) const;
    nlohmann::json* find(const std::string& userId, const std::string& bookId);

    mutable std::mutex mutex_;
    std::map<std::string, std::vector<nlohmann::json>> watches_; // userId -> oldest first
    std::map<std::string, std::deque<Reply>> faults_;
    int nextId_ = 101;
};

std::shared_ptr<FareWatchHost> installFareWatch(FakeHost& host);

} // namespace hostsim
