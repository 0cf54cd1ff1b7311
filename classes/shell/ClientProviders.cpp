#include "classes/shell/ClientProviders.h"

#include "classes/account/User.h"
#include "classes/common/FestivalLookup.h"
#include "classes/common/SignedInUser.h"
#include "classes/flights/booking/OrderInfo.h"
#include "classes/refdata/calendar/LunarHelper.h"
#include "classes/shell/CircleViewBoard.h"

void registerClientProviders() {
    SignedInUser::setProvider([] {
        auto user = User::sharedInstance();
        return SignedInIds{user->userId(), user->loginId(), user->isLoggedIn()};
    });
    FestivalLookup::setLookup(
        [](const CFGregorianDate& date) { return LunarHelper::festivalByCFGregorianDate(date); });
    FloatingBoard::setProvider([]() -> std::shared_ptr<FloatingBoard> { return CircleViewBoard::defaultButtonBoard(); });
    OrderInfo::registerReferenceSources();
}
