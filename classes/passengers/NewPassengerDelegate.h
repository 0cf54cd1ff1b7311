#pragma once
// Told by the passenger editor that a save is done (the list reloads when it shows again).
class NewPassengerDelegate {
public:
    virtual ~NewPassengerDelegate() = default;
    virtual void toReloadView() = 0;
};
