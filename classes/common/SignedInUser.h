#pragma once
// The signed-in traveller as the core sees it: the ids every request carries and whether anyone
// is signed in. The account feature owns the traveller and registers the provider at start-up;
// until then nobody is signed in.
#include <functional>
#include <string>

struct SignedInIds {
    std::string userId;
    std::string loginId;
    bool loggedIn = false;
};

class SignedInUser {
public:
    using Provider = std::function<SignedInIds()>;
    static void setProvider(Provider provider);
    static SignedInIds current();
};
