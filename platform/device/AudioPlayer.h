#pragma once
// Plays a sound clip of the application bundle, named by its file name, a number of extra
// times (loops; 1 sounds twice). Only one player sounds at a time: starting a player stops the
// one that played before it. Headless, nothing is heard: a clip lasts kClipSeconds on the
// clock per pass, and every start is recorded so that tests can tell what played.
#include <memory>
#include <string>
#include <vector>

namespace foundation {
class Cancelable;
}

namespace device {

class AudioPlayer : public std::enable_shared_from_this<AudioPlayer> {
public:
    static constexpr double kClipSeconds = 0.5;
    struct Played {
        std::string clip;
        int loops = 0;
    };

    explicit AudioPlayer(std::string clip);
    ~AudioPlayer();

    const std::string& clip() const { return clip_; }
    int numberOfLoops() const { return loops_; }
    void setNumberOfLoops(int n) { loops_ = n; }
    void play();
    void stop();
    bool isPlaying() const { return playing_; }

    // Every start since the process began (or the last tearDown), oldest first.
    static const std::vector<Played>& history();
    // Forgets the starts and stops the sound, as a restarted process would.
    static void tearDown();

private:
    std::string clip_;
    int loops_ = 0;
    bool playing_ = false;
    std::shared_ptr<foundation::Cancelable> end_;
};

} // namespace device
