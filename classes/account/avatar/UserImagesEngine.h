#pragma once
// The preset-avatar requests: the catalogue, one picture by its absolute address, and the
// traveller's choice saved by name. Each call hands exactly one of its handlers its answer, on
// the main thread; every failure of the catalogue and of a picture reads as the network text.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classes/account/avatar/UserImg.h"
#include "classes/common/BaseEngine.h"

class UserImagesEngine : public BaseEngine {
public:
    static constexpr const char* kListPath = "tovane3g/wl/u/getAllUserImgList.wl";
    static constexpr const char* kSavePath = "tovane3g/remote/wr/userImg.wr?action=saveOrUpdata_G_500_I_400";

    using TextHandler = std::function<void(const std::string&)>;
    using List = std::vector<std::shared_ptr<UserImg>>;

    // The catalogue, each item the picker can show (UserImagesDataCenter::kPicturedItems) with
    // its picture when the device keeps it already.
    void queryUserImages_Engine(std::function<void(List)> success, TextHandler error);
    void downLoadUserImageByURL(const std::string& url, std::function<void(const std::string& bytes)> success,
                                TextHandler error);
    void saveUserImg(const std::string& imageName, std::function<void()> success, TextHandler error);
};
