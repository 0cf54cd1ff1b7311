/*
 * Puts together the speech account from the deployment settings and the voice from the user
 * defaults. recognition() starts from synthesis(), so both use the same account.
 */
#include "classes/common/SpeechSettings.h"

#include "classes/common/DeploymentConfig.h"
#include "platform/foundation/UserDefaults.h"

sdk::SpeechConfig SpeechSettings::recognition() {
    auto config = synthesis();
    config.server = DeploymentConfig::text("speechServer");
    return config;
}

sdk::SpeechConfig SpeechSettings::synthesis() {
    return {DeploymentConfig::text("speechAppKey"), DeploymentConfig::text("speechSecretKey"), {}};
}

std::string SpeechSettings::synthesisVoice() {
    auto& defaults = foundation::UserDefaults::standard();
    std::string voice = defaults.stringForKey("VoiceAssistantPlayType");
    // Stores the default voice at once, so later readers of this key find the same choice.
    if (voice.empty()) {
        voice = "syn_chnsnt_anonyf";
        defaults.setString(voice, "VoiceAssistantPlayType");
        defaults.synchronize();
    }
    return voice;
}
