#pragma once
// The home carousel's data centre: each call makes a new engine its current one (an earlier
// request still in flight reports to its own handlers) and hands the outcome to the caller on
// a later turn of the main queue.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Activity;
class QueryActivityImagesEngine;

class QueryActivityImgsDataCenter {
public:
    using ActivityList = std::vector<std::shared_ptr<Activity>>;
    using ErrorHandler = std::function<void(const std::string&)>;

    static std::shared_ptr<QueryActivityImgsDataCenter> sharedInstance();

    static void requestActivityImgsData_DataCenter(std::function<void(const ActivityList&)> success,
                                                   ErrorHandler error);
    // The success handler gets the picture's bytes unchanged.
    static void downLoadActivityImageByURL_DataCenter(const std::string& url,
                                                      std::function<void(const std::string&)> success,
                                                      ErrorHandler error);

    std::shared_ptr<QueryActivityImagesEngine> currentEngine() const { return currentEngine_; }

private:
    std::shared_ptr<QueryActivityImagesEngine> newEngine();
    std::shared_ptr<QueryActivityImagesEngine> currentEngine_;
};
