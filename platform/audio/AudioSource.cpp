/*
 * Emits sounds from scene objects and keeps their play state by counting time itself, with
 * AudioSystem doing the audible part when it is installed. Play finds the clip, ends the previous
 * channel and stores the new one; Update then moves time_ on and sends fresh gain and pan to that
 * channel. Stop and the natural end both set channel_ back to -1, so later calls don't touch a
 * channel the mixer may have given to another sound. Enabled listeners sit in a shared live list,
 * and its first entry is the ears for distance and pan.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Registry.h"

namespace engine {

AudioListener::~AudioListener() {
    live_.Remove(this, liveSlot_);
}
void AudioListener::OnEnable() {
    live_.Add(this, liveSlot_);
}
void AudioListener::OnDisable() {
    live_.Remove(this, liveSlot_);
}
AudioListener* AudioListener::Main() {
    return live_.First();
}

AudioSource::~AudioSource() {
    if (auto* a = AudioSystem::Find()) a->StopChannel(channel_);
}

void AudioSource::ResolveClip() {
    // A clip set directly wins over clipName. A name missing from the bank leaves clip null, so
    // the next Play looks it up again.
    if (!clip && !clipName.empty()) clip = AudioClips::Find(clipName);
}

void AudioSource::Awake() {
    ResolveClip();
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

float AudioSource::EffectiveVolume() const {
    if (mute) return 0;
    float v = Mathf::Clamp01(volume);
    if (auto* a = AudioSystem::Find()) v *= isMusic ? a->musicVolume : a->soundVolume;
    if (spatialBlend > 0) {
        if (AudioListener* l = AudioListener::Main()) {
            float d = Vector3::Distance(l->GetTransform().Position(), GetTransform().Position());
            // Linear fade: with distances 1 and 11, a source 6 away gets 1 - 5/10 = 0.5.
            float att = d <= minDistance ? 1.0f
                        : d >= maxDistance
                            ? 0.0f
                            : 1.0f - (d - minDistance) / std::max(1e-3f, maxDistance - minDistance);
            // A partial blend softens the fade: att 0.5 at spatialBlend 0.5 gives 0.75.
            v *= 1.0f + (att - 1.0f) * Mathf::Clamp01(spatialBlend);
        }
    }
    return v;
}

float AudioSource::Pan() const {
    if (spatialBlend <= 0) return 0;
    AudioListener* l = AudioListener::Main();
    if (!l) return 0;
    Vector3 to = GetTransform().Position() - l->GetTransform().Position();
    // A source at the listener's own position has no direction, so it plays centred.
    if (to.SqrMagnitude() < 1e-6f) return 0;
    return Vector3::Dot(to.Normalized(), l->GetTransform().Right()) * Mathf::Clamp01(spatialBlend);
}

void AudioSource::Play() {
    ResolveClip();
    // Runs before the clip check, so Play without a clip still ends the previous sound.
    Stop();
    if (!clip) return;
    playing_ = true;
    time_ = 0;
    if (auto* a = AudioSystem::Find())
        channel_ = a->PlayClip(*clip, EffectiveVolume(), pitch, Pan(), loop);
}

void AudioSource::Stop() {
    if (auto* a = AudioSystem::Find()) a->StopChannel(channel_);
    channel_ = -1;
    playing_ = false;
    time_ = 0;
}

// The channel isn't stored: Stop can't end a one-shot, and later volume or position changes don't
// reach it.
void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    if (auto* a = AudioSystem::Find())
        a->PlayClip(*oneShot, EffectiveVolume() * Mathf::Clamp01(volumeScale), pitch, Pan(), false);
}

void AudioSource::Update() {
    if (!playing_ || !clip) return;
    // Sound runs in real time whatever the game's time scale.
    time_ += Time::UnscaledDeltaTime() * std::max(0.01f, pitch);
    float len = clip->Length();
    if (time_ >= len) {
        if (loop && len > 0) {
            // Keeps the overshoot, so 0.6 s into a 0.5 s loop becomes 0.1 s.
            time_ = std::fmod(time_, len);
        } else {
            playing_ = false;
            time_ = 0;
            channel_ = -1;
            return;
        }
    }
    if (auto* a = AudioSystem::Find()) a->SetChannelGain(channel_, EffectiveVolume(), Pan());
}

void AudioSource::Register() {
    Registry::Type<AudioSource>("AudioSource")
        .Field("clipName", &AudioSource::clipName)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("isMusic", &AudioSource::isMusic);
}

}  // namespace engine
