#pragma once
// Every product offered with one booking, kept by slot the way the booking state and the
// product rows ask for them:
//   insurance  0/1 accident insurance of the outbound/return leg, 2 type 2, 3/4/5 insurance
//              by passenger type for adults/children/infants, 6 type 11;
//   baggage    1/2 outbound/return extra-baggage choices (no-extra-baggage choice first);
//   check-in   5/6 outbound/return online check-in;
//   numbered   9/10 outbound/return numbered bags (empty entry first).
// A slot never stored answers nothing.
#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classes/flights/products/Insurance.h"
#include "classes/flights/products/ProductOffers.h"

class SupportService {
public:
    using Insurances = std::map<int, std::shared_ptr<Insurance>>;
    using BaggageList = std::vector<std::shared_ptr<OverBaggageFee>>;
    using CheckInList = std::vector<std::shared_ptr<CheckIn>>;
    using NumBagList = std::vector<NumBag>;
    using RepastList = std::vector<RepastFee>;

    std::string cabinNotice;
    // Seat offers by slot: kept for whoever fills it; booking neither fills nor reads it.
    std::map<int, std::any> seatBag;

    // Replaces the slot's offer.
    void putInsurance(int slot, std::shared_ptr<Insurance> insurance);
    // Places an offer by its type: 11 in slot 6, 4 in slot 3/4/5 by passenger type, 2 in slot
    // 2; any other offer (accident insurance among them) is dropped.
    void putInsurance(std::shared_ptr<Insurance> insurance);
    std::shared_ptr<Insurance> getInsurance(int slot) const;

    void putOverBaggageFee(int slot, BaggageList list) { overBaggageBag_[slot] = std::move(list); }
    void putCheckIn(int slot, CheckInList list) { checkInBag_[slot] = std::move(list); }
    void putNumBagFee(int slot, NumBagList list) { numBagBag_[slot] = std::move(list); }
    void putRepastBagFee(int slot, RepastList list) { repastBag_[slot] = std::move(list); }

    const BaggageList* getOverBaggageFee(int slot) const { return find(overBaggageBag_, slot); }
    const CheckInList* getCheckIn(int slot) const { return find(checkInBag_, slot); }
    const NumBagList* getNumBagFee(int slot) const { return find(numBagBag_, slot); }
    const RepastList* getRepastFee(int slot) const { return find(repastBag_, slot); }

    // True while nothing at all has been stored.
    bool isEmpty() const {
        return insBag_.empty() && overBaggageBag_.empty() && checkInBag_.empty() && numBagBag_.empty() &&
               repastBag_.empty();
    }

private:
    template <class Map>
    static const typename Map::mapped_type* find(const Map& map, int slot) {
        auto it = map.find(slot);
        return it == map.end() ? nullptr : &it->second;
    }

    Insurances insBag_;
    std::map<int, BaggageList> overBaggageBag_;
    std::map<int, CheckInList> checkInBag_;
    std::map<int, NumBagList> numBagBag_;
    std::map<int, RepastList> repastBag_;
};
