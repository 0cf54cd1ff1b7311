#pragma once
// The texts of the two preset lists: for each of the four tasks (30, 10 and 1 day before the
// departure and the departure day) the things to do, stored as written here.
#include <array>
#include <string>
#include <vector>

namespace trpresets {

struct PresetTask {
    const char* name;
    int domesticOffset; // seconds after the seeding moment, for the task's id
    int outboundOffset;
};

inline constexpr const char* kCollectionTitle = "说走就走";
inline constexpr std::array<PresetTask, 4> kTasks = {{
    {"出发前30天", 17, 133},
    {"出发前10天", 34, 266},
    {"出发前1天", 51, 399},
    {"出发当天", 68, 532},
}};

// The things of task k (0..3) of the domestic (inner) or the outbound preset.
const std::vector<std::string>& things(bool inner, int task);

} // namespace trpresets
