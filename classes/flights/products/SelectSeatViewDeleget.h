#pragma once
// Hears the seats of every passenger of a segment when the seat map page is left.
#include "classes/flights/products/Seat.h"

class SelectSeatViewDeleget {
public:
    virtual ~SelectSeatViewDeleget() = default;
    virtual void setSelectSeatLabel(int tag, const SeatsByPerson& seats) = 0;
};
