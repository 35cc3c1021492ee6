#pragma once
// The mixer: opens the audio device through SDL_mixer and plays what the audio sources ask for.
// With no device the game is silent: one line is logged and every source still keeps its play
// state. Sound and music have separate volumes (the settings screen's sliders).

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Engine.h"

namespace engine {

class AudioSource;

class AudioSystem final : public EngineSystem {
public:
    // Loads the clip bank (content/engine/sounds.json when present), opens the device and adds
    // the system to the engine. Returns the existing one when already installed.
    static AudioSystem& Install(Engine& engine);
    static AudioSystem* Find();
    ~AudioSystem() override;

    bool HasDevice() const { return device_; }
    float soundVolume = 1;
    float musicVolume = 1;

    // Plays a clip once at a gain and pan; returns the mixer channel (-1 when silent).
    int PlayClip(const AudioClip& clip, float volume, float pitch, float pan, bool loop);
    void StopChannel(int channel);
    void SetChannelGain(int channel, float volume, float pan);
    bool ChannelPlaying(int channel) const;

    // Music: one looping clip at a time, by name from the bank.
    void PlayMusic(const std::string& clipName);
    void StopMusic();
    const std::string& CurrentMusic() const { return music_; }

    void OnLateUpdate() override;

private:
    AudioSystem() = default;
    bool device_ = false;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string music_;
    int musicChannel_ = -1;
};

}  // namespace engine
