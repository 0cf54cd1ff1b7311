#pragma once
// Conversion of a WGS-84 position into the GCJ-02 datum of the national map data. Positions
// outside a rough box around China are left as they are.
#include <utility>

class WGS84TOGCJ02 {
public:
    using Coordinate = std::pair<double, double>; // latitude, longitude

    static bool isLoactionOutOfChina(Coordinate c);
    static Coordinate transformFromWGSToGCJ(Coordinate wgs);
    static double transformLatWithX(double x, double y);
    static double transformLonWithX(double x, double y);
};
