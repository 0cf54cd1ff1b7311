#pragma once
// The speech service as this client uses it, from the one place both the voice assistant and the
// start-up greeting read it: the account the deployment gives (recognition also names the
// service's server; synthesis needs none) and the voice the settings chose for spoken answers.
#include <string>

#include "platform/sdk/Speech.h"

class SpeechSettings {
public:
    static sdk::SpeechConfig recognition();
    static sdk::SpeechConfig synthesis();
    // The settings' choice; the first voice the settings offer is stored when none has been chosen.
    static std::string synthesisVoice();
};
