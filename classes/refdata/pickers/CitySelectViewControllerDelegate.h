#pragma once
// Hears the city chosen in the city picker (only when it differs from the current one).
class DestCity;

class CitySelectViewControllerDelegate {
public:
    virtual ~CitySelectViewControllerDelegate() = default;
    // forCityType: 1 departure, 2 arrival.
    virtual void cityDidSelected(const DestCity& city, int forCityType) = 0;
};
