/*
 * Files insurance offers into numbered slots, with the one-argument overload picking the slot from
 * the offer's own type and storing through the two-argument one.
 */
#include "classes/flights/products/SupportService.h"

// A null offer leaves the slot's earlier one in place.
void SupportService::putInsurance(int slot, std::shared_ptr<Insurance> insurance) {
    if (insurance) insBag_[slot] = std::move(insurance);
}

void SupportService::putInsurance(std::shared_ptr<Insurance> insurance) {
    if (!insurance) return;
    switch (insurance->insStyle) {
    case 11:
        putInsurance(6, std::move(insurance));
        break;
    case 4: {
        const int trav = insurance->travType;
        // Without the upper bound, passenger type 4 would land in slot 6 and replace the type 11
        // offer.
        if (trav >= 1 && trav <= 3) putInsurance(2 + trav, std::move(insurance));
        break;
    }
    case 2:
        putInsurance(2, std::move(insurance));
        break;
    default:
        break;
    }
}

std::shared_ptr<Insurance> SupportService::getInsurance(int slot) const {
    auto it = insBag_.find(slot);
    return it == insBag_.end() ? nullptr : it->second;
}
