#pragma once
// The hotels the sample hotel site offers in its search: each with its classification, address,
// telephone and position, and its room types at a price a night in yuan. The search, the hotel's
// page, the booking page and the reservations made on the site all read them from here.
#include <string>
#include <vector>

namespace hostsim {

struct SampleRoom {
    std::string id;
    std::string name;
    int price; // yuan a night
};

struct SampleHotel {
    std::string id;
    std::string name;
    std::string star; // as the order detail carries it ("3.5": a class by name, else stars)
    std::string address;
    std::string telephone;
    std::string longitude, latitude;
    std::vector<SampleRoom> rooms; // cheapest first
};

const std::vector<SampleHotel>& sampleHotels();
// Nothing when the site has no such hotel, or the hotel no such room.
const SampleHotel* sampleHotel(const std::string& hotelId);
const SampleRoom* sampleRoom(const SampleHotel& hotel, const std::string& roomId);
// The nights from check-in to check-out ("yyyy-MM-dd" each); 0 when either is no day or the
// check-out is not after the check-in.
int sampleStayNights(const std::string& checkIn, const std::string& checkOut);

} // namespace hostsim
