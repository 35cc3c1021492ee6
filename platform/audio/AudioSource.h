#pragma once
// A sound emitter on an object: a clip with volume, pitch and loop, heard from its transform's
// position relative to the listener when spatialBlend is above 0. Play state is kept by the
// source itself, so it reads the same with or without an audio device.

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/LiveList.h"

namespace engine {

class AudioSource final : public Behaviour {
public:
    const char* TypeName() const override { return "AudioSource"; }
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    // Authored by name; resolved from the clip bank when the source wakes or plays.
    std::string clipName;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    // 0: heard the same everywhere; 1: panned and fading with distance.
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 30;
    // Music sources follow the music volume, others the sound volume.
    bool isMusic = false;

    void Play();
    void Stop();
    // Plays a clip over whatever this source plays, once, without changing its clip.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    bool IsPlaying() const { return playing_; }
    // Seconds into the clip.
    float PlaybackTime() const { return time_; }

    // Gain and pan (-1 left, 1 right) the mixer uses now.
    float EffectiveVolume() const;
    float Pan() const;

    static void Register();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    friend class AudioSystem;
    void ResolveClip();
    bool playing_ = false;
    float time_ = 0;
    int channel_ = -1;
};

// The ears: the position sounds are heard from (usually on the camera). The first enabled one
// is used; with none, spatial sounds play as if heard from where they are.
class AudioListener final : public Component {
public:
    const char* TypeName() const override { return "AudioListener"; }
    ~AudioListener() override;
    static AudioListener* Main();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline LiveList<AudioListener> live_;
    LiveList<AudioListener>::Slot liveSlot_;
};

}  // namespace engine
