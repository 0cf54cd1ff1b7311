#include "classes/flights/search/FlightReplyReader.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "classes/flights/search/FlightFactory.h"
#include "platform/foundation/Values.h"

namespace {
using nlohmann::json;

// One dictionary's values by key, kept flat; its slots are reused from one item to the next. A key
// is found through an index (open addressing over the slots), so an item of many keys costs what
// its keys cost, not their square; the index is emptied cell by cell, so a small item after a big
// one costs what the small one does.
class FlatRecord : public ReplyFields {
public:
    void clear() {
        for (std::size_t i = 0; i < used_; ++i) cells_[slots_[i].cell] = 0;
        used_ = 0;
    }
    const json* find(const char* key) const override {
        if (cells_.empty()) return nullptr;
        const std::size_t at = cells_[cellOf(key)];
        return at ? &slots_[at - 1].value : nullptr;
    }
    // The value under `key`, emptied: a key given twice keeps its last value, as a parse does.
    json& slot(const std::string& key) { return place(key) = json(); }
    // A text under `key`, copied into the text the slot held before (most often the same field of
    // the item before), whose room it reuses: thousands of fields a reply, no allocation each.
    void setText(const std::string& key, const std::string& text) {
        json& value = place(key);
        if (auto* held = value.get_ptr<std::string*>())
            *held = text;
        else
            value = text;
    }
    // The kept values as a dictionary (the status part of the reply).
    json toJson() const {
        json out = json::object();
        for (std::size_t i = 0; i < used_; ++i) out[slots_[i].key] = slots_[i].value;
        return out;
    }

private:
    struct Slot {
        std::string key;
        json value;
        std::size_t cell = 0;
    };
    // The cell holding the slot of `key`, or the empty one where it would go.
    std::size_t cellOf(std::string_view key) const {
        const std::size_t mask = cells_.size() - 1;
        for (std::size_t c = std::hash<std::string_view>{}(key) & mask;; c = (c + 1) & mask)
            if (cells_[c] == 0 || slots_[cells_[c] - 1].key == key) return c;
    }
    // The slot of `key` with whatever value it holds (a slot taken anew holds an earlier item's);
    // a key seen before in the item keeps its first place.
    json& place(const std::string& key) {
        if (2 * (used_ + 1) > cells_.size()) grow();
        const std::size_t c = cellOf(key);
        if (cells_[c] != 0) return slots_[cells_[c] - 1].value;
        if (used_ == slots_.size()) slots_.emplace_back();
        Slot& s = slots_[used_++];
        s.key = key;
        s.cell = c;
        cells_[c] = used_;
        return s.value;
    }
    // Doubles the index, kept at most half full, and places the slots anew.
    void grow() {
        cells_.assign(std::max<std::size_t>(64, 2 * cells_.size()), 0);
        for (std::size_t i = 0; i < used_; ++i) {
            slots_[i].cell = cellOf(slots_[i].key);
            cells_[slots_[i].cell] = i + 1;
        }
    }
    std::vector<Slot> slots_;
    std::vector<std::size_t> cells_; // a slot's number + 1, or 0 for an empty cell
    std::size_t used_ = 0;
};

// The parser's events. Where they are: the reply's dictionary, "flightQueryList", one flight,
// its "moreCabins", one of its fare lists, one fare; a value of an item kept whole (a list of
// texts, or anything unusual, for the assembly to read as the parsed reply would give it); or a
// part nobody reads.
class FlightReplySax {
public:
    FlightReplySax(const std::string& replyKey, const ReplyTexts& texts) : replyKey_(replyKey), texts_(texts) {}

    bool null() { return value(json()); }
    bool boolean(bool v) { return value(json(v)); }
    bool number_integer(json::number_integer_t v) { return value(json(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return value(json(v)); }
    bool number_float(json::number_float_t v, const json::string_t&) { return value(json(v)); }
    bool string(json::string_t& v) {
        // The commonest values, a flight's and a fare's texts, are copied into kept slots; the
        // parser keeps its own buffer for the next one.
        if (at(Where::Fare)) {
            fare_.setText(key_, v);
            return true;
        }
        if (at(Where::Flight) && key_ != "moreCabins") {
            flight_.setText(key_, v);
            return true;
        }
        return value(json(std::move(v)));
    }
    bool binary(json::binary_t&) { return true; }
    // Nesting deeper than a reply may stops the reading here, as the examination would refuse it.
    bool start_object(std::size_t) { return ++depth_ <= kMaxReplyDepth && open(true); }
    bool start_array(std::size_t) { return ++depth_ <= kMaxReplyDepth && open(false); }
    bool end_object() { return --depth_, close(); }
    bool end_array() { return --depth_, close(); }
    bool key(json::string_t& k) {
        if (!at(Where::Kept)) key_ = std::move(k);
        else keptKey_ = std::move(k);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const json::exception&) { return false; }

    bool isObject = false;
    FlatRecord status;
    std::vector<Flight> flights;

private:
    enum class Where { Reply, List, Flight, Cabins, Fares, Fare, Kept, Unread };

    bool at(Where w) const { return !stack_.empty() && stack_.back() == w; }
    bool statusKey(const std::string& k) const {
        return k == texts_.statusKey || (!texts_.codeKey.empty() && k == texts_.codeKey) ||
               std::find(texts_.messageKeys.begin(), texts_.messageKeys.end(), k) != texts_.messageKeys.end();
    }
    static bool fareList(const std::string& k) { return k == "listNormCabin" || k == "listSuperCabin"; }
    std::vector<MoreCabin>& faresOf(const std::string& k) { return k == "listNormCabin" ? norm_ : super_; }

    // A scalar, wherever it stands.
    bool value(json&& v) {
        if (stack_.empty()) return true; // a reply that is no dictionary: isObject stays false
        switch (stack_.back()) {
        case Where::Reply:
            if (key_ == "flightQueryList") flights.clear(); // the last one counts, and it is no list
            else if (statusKey(key_)) status.slot(key_) = std::move(v);
            break;
        case Where::List: flights.emplace_back(); break; // an item that is no dictionary
        case Where::Flight:
            if (key_ == "moreCabins") hasCabins_ = false;
            else flight_.slot(key_) = std::move(v);
            break;
        case Where::Cabins:
            if (fareList(key_)) faresOf(key_).clear();
            break;
        case Where::Fare: fare_.slot(key_) = std::move(v); break;
        case Where::Kept: place(std::move(v)); break;
        case Where::Fares:
        case Where::Unread: break;
        }
        return true;
    }

    bool open(bool object) {
        if (stack_.empty()) {
            isObject = object;
            stack_.push_back(object ? Where::Reply : Where::Unread);
            return true;
        }
        Where next = Where::Unread;
        switch (stack_.back()) {
        case Where::Reply:
            if (key_ == "flightQueryList") {
                flights.clear();
                if (!object) next = Where::List;
            } else if (statusKey(key_)) {
                return keep(status.slot(key_), object);
            }
            break;
        case Where::List:
            if (object) {
                flight_.clear();
                hasCabins_ = false;
                next = Where::Flight;
            } else {
                flights.emplace_back();
            }
            break;
        case Where::Flight:
            if (key_ != "moreCabins") return keep(flight_.slot(key_), object);
            hasCabins_ = object;
            norm_.clear();
            super_.clear();
            if (object) next = Where::Cabins;
            break;
        case Where::Cabins:
            if (fareList(key_)) {
                fares_ = &faresOf(key_);
                fares_->clear();
                if (!object) next = Where::Fares;
            }
            break;
        case Where::Fares:
            if (object) {
                fare_.clear();
                next = Where::Fare;
            }
            break;
        case Where::Fare: return keep(fare_.slot(key_), object);
        case Where::Kept: {
            json& child = place(object ? json::object() : json::array());
            kept_.push_back(&child);
            return true;
        }
        case Where::Unread: break;
        }
        stack_.push_back(next);
        return true;
    }

    bool close() {
        switch (stack_.back()) {
        case Where::Flight: {
            Flight f = FlightFactory::assembleFlight(flight_, replyKey_);
            if (hasCabins_) {
                std::vector<MoreCabin> fares = std::move(norm_);
                fares.insert(fares.end(), std::make_move_iterator(super_.begin()), std::make_move_iterator(super_.end()));
                f.moreCabins = std::move(fares);
            }
            norm_.clear();
            super_.clear();
            flights.push_back(std::move(f));
            break;
        }
        case Where::Fare: fares_->push_back(MoreCabin::initWithFields(fare_, replyKey_)); break;
        case Where::Kept:
            kept_.pop_back();
            if (!kept_.empty()) return true;
            break;
        default: break;
        }
        stack_.pop_back();
        return true;
    }

    // Starts keeping a dictionary or list whole in `slot`.
    bool keep(json& slot, bool object) {
        slot = object ? json::object() : json::array();
        kept_.assign(1, &slot);
        stack_.push_back(Where::Kept);
        return true;
    }

    // A value into the innermost kept dictionary or list.
    json& place(json&& v) {
        json& into = *kept_.back();
        if (into.is_array()) {
            into.push_back(std::move(v));
            return into.back();
        }
        return into[keptKey_] = std::move(v);
    }

    const std::string& replyKey_;
    const ReplyTexts& texts_;
    int depth_ = 0;
    std::vector<Where> stack_;
    std::string key_, keptKey_;
    std::vector<json*> kept_;
    FlatRecord flight_, fare_;
    bool hasCabins_ = false;
    std::vector<MoreCabin> norm_, super_;
    std::vector<MoreCabin>* fares_ = &norm_;
};
} // namespace

Result<std::vector<Flight>> FlightReplyReader::read(std::string_view body, const std::string& replyKey,
                                                   const ReplyTexts& texts) {
    FlightReplySax reader(replyKey, texts);
    if (body.empty() || !json::sax_parse(body.begin(), body.end(), &reader)) {
        // What the reader does not take, the examination answers with its own texts.
        auto examined = examineBody(body, texts);
        if (!examined) return examined.failure();
        std::vector<Flight> flights;
        if (const auto& list = foundation::values::field(*examined, "flightQueryList"); list.is_array())
            for (const auto& item : list) flights.push_back(FlightFactory::assembleFlight(item, replyKey));
        return flights;
    }
    auto examined = examineStatus(reader.isObject ? reader.status.toJson() : json(), texts);
    if (!examined) return examined.failure();
    return std::move(reader.flights);
}
