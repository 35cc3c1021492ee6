/*
 * Plays clips through SDL_mixer and stays callable when no device opens. Install loads the clip
 * bank, tries the device and hands the system to the engine, which owns it; g_audio is a plain
 * pointer that the destructor clears. PlayClip takes a chunk resampled to the wanted pitch from
 * the cache in Impl, starts it on a free channel and then sets its gain. The calls that reach the
 * mixer check device_ first. Music is one looping channel whose gain is sent again on every late
 * update, so a changed musicVolume is heard at once.
 */
#include "platform/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <map>
#include <vector>

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Resources.h"

namespace engine {

namespace {
AudioSystem* g_audio = nullptr;
constexpr int kChannels = 32;

#if defined(__linux__)
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

// ALSA writes every configuration complaint straight to stderr (eight lines on a machine with
// no sound card). Our one "no audio device" line says all the player needs.
void SilenceAlsa() {
#if defined(__linux__)
    static bool done = false;
    if (done) return;
    // Set before loading, so a failed attempt isn't repeated.
    done = true;
    // The library SDL already uses, if any; it stays loaded for the process.
    void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (!lib) lib = dlopen("libasound.so.2", RTLD_NOW);
    if (!lib) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    // Looked up by name at run time, so the game needs no link to ALSA and runs where it isn't
    // installed.
    if (void* sym = dlsym(lib, "snd_lib_error_set_handler"))
        reinterpret_cast<SetHandler>(sym)(&QuietAlsa);
#endif
}
}  // namespace

struct AudioSystem::Impl {
    struct Key {
        const AudioClip* clip;
        int pitchStep;
        bool operator<(const Key& o) const {
            return clip != o.clip ? clip < o.clip : pitchStep < o.pitchStep;
        }
    };
    // Stereo 16-bit buffers the mixer plays from; SDL_mixer does not own them.
    struct Buffer {
        std::vector<int16_t> data;
        Mix_Chunk* chunk = nullptr;
    };
    std::map<Key, Buffer> chunks;

    Mix_Chunk* ChunkFor(const AudioClip& clip, float pitch) {
        // Pitch is a resampling; steps of 1/32 keep the cache small.
        int step = std::max(1, static_cast<int>(std::lround(pitch * 32.0f)));
        Key key{&clip, step};
        auto it = chunks.find(key);
        if (it != chunks.end()) return it->second.chunk;
        Buffer b;
        // Pitch 1.5 gives step 48 and rate 1.5, so 44100 samples become 29400 frames, about 0.67
        // s. Zero or negative pitch ends at step 1, which keeps the division below from meeting a
        // zero rate.
        float rate = static_cast<float>(step) / 32.0f;
        size_t n = static_cast<size_t>(static_cast<float>(clip.samples.size()) / rate);
        b.data.resize(n * 2);
        for (size_t i = 0; i < n; ++i) {
            // Float rounding can carry the last index past the end, hence the clamp.
            size_t src = std::min(clip.samples.size() - 1,
                                  static_cast<size_t>(static_cast<float>(i) * rate));
            // Both sides get the same sample; panning is applied per channel in SetChannelGain.
            b.data[2 * i] = b.data[2 * i + 1] = clip.samples[src];
        }
        b.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(b.data.data()),
                                    static_cast<Uint32>(b.data.size() * sizeof(int16_t)));
        Mix_Chunk* c = b.chunk;
        // The chunk points into b.data. Moving the vector keeps its storage in place, while a copy
        // would leave the chunk pointing at freed memory.
        chunks.emplace(key, std::move(b));
        return c;
    }
    ~Impl() {
        for (auto& [k, b] : chunks)
            if (b.chunk) Mix_FreeChunk(b.chunk);
    }
};

AudioSystem* AudioSystem::Find() {
    return g_audio;
}

AudioSystem& AudioSystem::Install(Engine& engine) {
    if (g_audio) return *g_audio;
    if (Resources::Exists(AudioClips::DefaultPath)) AudioClips::Load();
    auto self = std::unique_ptr<AudioSystem>(new AudioSystem());
    self->impl_ = std::make_unique<Impl>();
    // Has to come before SDL starts audio, since that is when ALSA would print its complaints.
    SilenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("no audio device, the game is silent: ") + SDL_GetError());
    } else if (Mix_OpenAudioDevice(AudioClip::SampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        Log::Info(std::string("no audio device, the game is silent: ") + Mix_GetError());
        // device_ stays false on this path, so the destructor won't undo the SDL start; it has to
        // happen here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
        Mix_AllocateChannels(kChannels);
        self->device_ = true;
        const char* driver = SDL_GetCurrentAudioDriver();
        Log::Info(std::string("audio through ") + (driver ? driver : "an unknown driver"));
    }
    g_audio = &engine.AddSystem(std::move(self));
    return *g_audio;
}

AudioSystem::~AudioSystem() {
    if (device_) {
        // Order matters: stop the channels, free the chunks they read from, then close the mixer
        // and finally SDL audio.
        Mix_HaltChannel(-1);
        impl_.reset();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (g_audio == this) g_audio = nullptr;
}

int AudioSystem::PlayClip(const AudioClip& clip, float volume, float pitch, float pan, bool loop) {
    if (!device_ || clip.samples.empty()) return -1;
    Mix_Chunk* chunk = impl_->ChunkFor(clip, pitch);
    if (!chunk) return -1;
    // With every channel busy this gives -1, which callers treat like silence.
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // A channel keeps the volume of its previous sound, so each start sets it anew.
    if (ch >= 0) SetChannelGain(ch, volume, pan);
    return ch;
}

void AudioSystem::StopChannel(int channel) {
    if (device_ && channel >= 0) Mix_HaltChannel(channel);
}

void AudioSystem::SetChannelGain(int channel, float volume, float pan) {
    if (!device_ || channel < 0) return;
    Mix_Volume(channel, static_cast<int>(Mathf::Clamp01(volume) * MIX_MAX_VOLUME));
    pan = Mathf::Clamp(pan, -1, 1);
    // Panning only lowers the far side: 0 gives 255 and 255, 0.5 gives 127 left and 255 right.
    Mix_SetPanning(channel, static_cast<Uint8>(255 * Mathf::Clamp01(1 - pan)),
                   static_cast<Uint8>(255 * Mathf::Clamp01(1 + pan)));
}

bool AudioSystem::ChannelPlaying(int channel) const {
    return device_ && channel >= 0 && Mix_Playing(channel) != 0;
}

void AudioSystem::PlayMusic(const std::string& clipName) {
    // Asking for the current track doesn't restart it. Without a device the channel is always -1,
    // so the name alone decides; with one, a track that got no channel is tried again.
    if (clipName == music_ && (musicChannel_ >= 0 || !device_)) return;
    StopMusic();
    auto clip = AudioClips::Find(clipName);
    if (!clip) {
        Log::Warning("music \"" + clipName + "\" is not in the clip bank");
        return;
    }
    music_ = clipName;
    musicChannel_ = PlayClip(*clip, musicVolume, 1, 0, true);
}

void AudioSystem::StopMusic() {
    StopChannel(musicChannel_);
    musicChannel_ = -1;
    music_.clear();
}

void AudioSystem::OnLateUpdate() {
    if (musicChannel_ >= 0) SetChannelGain(musicChannel_, musicVolume, 0);
}

}  // namespace engine
