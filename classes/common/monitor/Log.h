#pragma once
// One record of the monitor centre's log: what is written to the file of its type is the title
// followed by the message, both already ending in CR LF.
#include <string>

class Log {
public:
    std::string logID;    // time text and a new UUID; never written to the file
    std::string title;    // "[time][title]\r\n", or "[time]\r\n" without a title
    std::string message;  // the content and "\r\n"
    std::string filePath; // set by the log store when the record is written
    int logType = 0;      // 1 crash, 2 error, anything else "other"
};
