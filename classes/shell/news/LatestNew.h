#pragma once
// One announcement of the news channel.
#include <string>

struct LatestNew {
    int no = 0;
    std::string title;
    std::string time; // publication time; its first 10 characters (the date) are shown
    std::string news;
    std::string status;
};
