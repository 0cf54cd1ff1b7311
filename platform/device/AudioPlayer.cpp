/*
 * Simulates playback with a flag and a delayed task that clears it when the clip's time is over. A
 * process-wide weak pointer names the last player started without keeping it alive.
 */
#include "platform/device/AudioPlayer.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/RunLoop.h"

namespace device {

namespace {
std::vector<AudioPlayer::Played>& played() {
    static std::vector<AudioPlayer::Played> list;
    return list;
}
std::weak_ptr<AudioPlayer>& sounding() {
    static std::weak_ptr<AudioPlayer> current;
    return current;
}
} // namespace

AudioPlayer::AudioPlayer(std::string clip) : clip_(std::move(clip)) {}

AudioPlayer::~AudioPlayer() {
    if (end_) end_->cancel();
}

void AudioPlayer::play() {
    if (auto before = sounding().lock(); before && before.get() != this) before->stop();
    // Cancels this player's earlier end task, which would otherwise clear the flag in the middle
    // of the new start.
    stop();
    playing_ = true;
    sounding() = weak_from_this();
    played().push_back({clip_, loops_});
    std::weak_ptr<AudioPlayer> weak = weak_from_this();
    // The first pass comes on top of the loops: 1 loop gives 0.5 * 2 = 1 second.
    end_ = foundation::Dispatch::after(kClipSeconds * (loops_ + 1), [weak] {
        if (auto self = weak.lock()) self->playing_ = false;
    });
}

void AudioPlayer::stop() {
    if (end_) end_->cancel();
    end_.reset();
    playing_ = false;
}

const std::vector<AudioPlayer::Played>& AudioPlayer::history() { return played(); }

void AudioPlayer::tearDown() {
    played().clear();
    sounding().reset();
}

} // namespace device
