/*
 * Turns JSON descriptions into 16-bit sound clips and keeps them in a bank by name. Load checks
 * the file's shape and has Generate build each clip: Reader fetches the fields with defaults and
 * limits, Tone adds waves into a float mix, and the mix is clamped and converted at the end. A
 * description holds either a list of notes or a single tone that may slide in pitch. Bad content
 * throws ContentError naming the file and clip.
 */
#include "platform/audio/AudioClip.h"

#include <cmath>
#include <map>

#include "platform/core/Math.h"
#include "platform/core/Resources.h"

namespace engine {

namespace {

std::map<std::string, std::shared_ptr<AudioClip>>& Bank() {
    static std::map<std::string, std::shared_ptr<AudioClip>> bank;
    return bank;
}

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Shortens a limit for error messages: 0.5 prints as "0.500000" and becomes "0.5", while 30 loses
// its zeros and then the dot. Zeros before the dot stay, because the loop stops at the dot.
std::string Plain(float v) {
    std::string s = std::to_string(v);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Holds the description by reference, so it must not outlive the JSON it was made from.
struct Reader {
    const Json& d;
    std::string where;
    float Number(const char* field, float def, float lo, float hi) const {
        // The default is returned without a range check, so callers must pass one that lies within
        // the limits.
        if (!d.contains(field)) return def;
        if (!d[field].is_number() || d[field].get<float>() < lo || d[field].get<float>() > hi)
            throw ContentError(where + ": " + field + " must be a number from " + Plain(lo) +
                               " to " + Plain(hi));
        return d[field].get<float>();
    }
    Wave WaveKind() const {
        if (!d.contains("wave")) return Wave::Sine;
        static const std::map<std::string, Wave> kinds{{"sine", Wave::Sine},
                                                       {"square", Wave::Square},
                                                       {"triangle", Wave::Triangle},
                                                       {"saw", Wave::Saw},
                                                       {"noise", Wave::Noise}};
        if (d["wave"].is_string())
            if (auto it = kinds.find(d["wave"].get<std::string>()); it != kinds.end())
                return it->second;
        // Reached both by a value that is not text and by an unknown name.
        throw ContentError(where + ": wave must be sine, square, triangle, saw or noise");
    }
};

// A tone with a linear pitch sweep and an attack/release envelope, added into out.
void Tone(std::vector<float>& out, size_t start, Wave wave, float f0, float f1, float seconds,
          float attack, float release, float volume, uint32_t& noise) {
    size_t n = static_cast<size_t>(seconds * AudioClip::SampleRate);
    // Grows the buffer but never shortens it, so a tone can be laid over one already there.
    if (out.size() < start + n) out.resize(start + n, 0.0f);
    double phase = 0;
    float held = 0;
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / AudioClip::SampleRate;
        // Runs from 0 at the first sample to exactly 1 at the last, so the sweep ends on f1.
        float k = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0;
        float f = f0 + (f1 - f0) * k;
        // Counts cycles by adding each sample's share, which keeps the wave continuous while the
        // frequency changes.
        phase += f / AudioClip::SampleRate;
        float p = static_cast<float>(phase - std::floor(phase));
        float s = 0;
        switch (wave) {
            case Wave::Sine:
                s = std::sin(2 * Mathf::PI * p);
                break;
            case Wave::Square:
                s = p < 0.5f ? 0.8f : -0.8f;
                break;
            case Wave::Triangle:
                // Falls from 1 at p = 0 to -1 at p = 0.5 and climbs back.
                s = 4 * std::fabs(p - 0.5f) - 1;
                break;
            case Wave::Saw:
                s = 2 * p - 1;
                break;
            case Wave::Noise:
                // The frequency sets how often the noise takes a new value: low is a rumble.
                if (i == 0 || static_cast<int>(phase) !=
                                  static_cast<int>(phase - f / AudioClip::SampleRate)) {
                    noise = noise * 1664525u + 1013904223u;
                    // The top 24 bits divided by 2^24 give 0 up to just under 1, stretched here to
                    // -1 up to just under 1.
                    held = static_cast<float>(noise >> 8) / static_cast<float>(1u << 24) * 2 - 1;
                }
                s = held;
                break;
        }
        float env = 1;
        if (attack > 0 && t < attack) env = t / attack;
        float left = seconds - t;
        // Multiplies instead of replacing, so on a short tone the release can overlap the attack
        // without a jump.
        if (release > 0 && left < release) env *= std::max(0.0f, left / release);
        out[start + i] += s * env * volume;
    }
}

// Counts semitones from A4 at 440 Hz, with 12 to the octave. "C4" is -9 and gives about 261.6 Hz;
// "Bb3" is 2 - 1 - 12 = -11 and gives about 233.1 Hz.
float NoteFrequency(const std::string& note, const std::string& where) {
    static const std::map<char, int> steps{{'C', -9}, {'D', -7}, {'E', -5}, {'F', -4},
                                           {'G', -2}, {'A', 0},  {'B', 2}};
    if (note.size() < 2 || !steps.count(note[0]))
        throw ContentError(where + ": note \"" + note + "\" is not a note");
    size_t i = 1;
    int semis = steps.at(note[0]);
    if (note[i] == '#')
        semis += 1, ++i;
    else if (note[i] == 'b')
        semis -= 1, ++i;
    if (i >= note.size() || note[i] < '0' || note[i] > '8')
        throw ContentError(where + ": note \"" + note + "\" needs an octave from 0 to 8");
    int octave = note[i] - '0';
    return 440.0f * std::pow(2.0f, static_cast<float>(semis + (octave - 4) * 12) / 12.0f);
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Generate(const std::string& name, const Json& desc,
                                               const std::string& fileName) {
    const std::string where = fileName + ": clip \"" + name + "\"";
    if (!desc.is_object()) throw ContentError(where + " must be an object");
    Reader r{desc, where};
    Wave wave = r.WaveKind();
    float volume = r.Number("volume", 0.5f, 0, 1);
    float attack = r.Number("attack", 0.005f, 0, 5);
    float release = r.Number("release", 0.05f, 0, 5);
    // A fixed start makes the same description give the same samples. Tone advances it by
    // reference, so later noise notes carry on from where the last one stopped.
    uint32_t noise = 0x2545F491u;
    std::vector<float> mix;
    if (desc.contains("notes")) {
        const Json& notes = desc["notes"];
        if (!notes.is_array() || notes.empty())
            throw ContentError(where + ": notes must be a list of notes");
        // Seconds per beat: the default of 100 gives 0.6, so "C4:2" takes 1.2 s.
        float beat = 60.0f / r.Number("bpm", 100, 20, 1200);
        size_t at = 0;
        for (const Json& n : notes) {
            if (!n.is_string())
                throw ContentError(where + ": notes must be texts like \"C4\" or \"-\"");
            std::string s = n.get<std::string>();
            float beats = 1;
            if (auto colon = s.find(':'); colon != std::string::npos) {
                try {
                    beats = std::stof(s.substr(colon + 1));
                } catch (...) {
                    // Text that is not a number is turned into a length that the check below
                    // rejects.
                    beats = -1;
                }
                if (beats <= 0 || beats > 64)
                    throw ContentError(where + ": note \"" + s + "\" has a bad length");
                s = s.substr(0, colon);
            }
            float seconds = beats * beat;
            if (s != "-") {
                float f = NoteFrequency(s, where);
                // Sounds for 95% of the note's time, leaving a short gap so that repeated notes
                // stay apart. The release is held to half the note so that it cannot swallow a
                // short one.
                Tone(mix, at, wave, f, f, seconds * 0.95f, attack,
                     std::min(release, seconds * 0.5f), volume, noise);
                // A soft octave below gives the melody body.
                Tone(mix, at, Wave::Sine, f * 0.5f, f * 0.5f, seconds * 0.95f, attack,
                     seconds * 0.5f, volume * 0.35f, noise);
            }
            // Rests advance the position too, although they add no sound.
            at += static_cast<size_t>(seconds * SampleRate);
        }
        // Adds the silence after the last note or a final rest, so the clip keeps its full length
        // when looped.
        if (mix.size() < at) mix.resize(at, 0.0f);
    } else {
        float duration = r.Number("duration", 0.2f, 0.001f, 30);
        // Also the default for the end frequency, so a tone without "frequencyEnd" keeps its
        // pitch.
        float f0 = r.Number("frequency", 440, 1, 20000);
        float f1 = r.Number("frequencyEnd", f0, 1, 20000);
        Tone(mix, 0, wave, f0, f1, duration, attack, release, volume, noise);
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->samples.resize(mix.size());
    // Overlapping tones can add up to more than 1, so the mix is clamped first. Scaling by 32000
    // stays inside the 16-bit limit of 32767.
    for (size_t i = 0; i < mix.size(); ++i)
        clip->samples[i] = static_cast<int16_t>(Mathf::Clamp(mix[i], -1.0f, 1.0f) * 32000.0f);
    return clip;
}

void AudioClips::Load(const std::string& path) {
    Load(Resources::LoadJson(path), path);
}

void AudioClips::Load(const Json& json, const std::string& fileName) {
    if (!json.is_object() || !json.contains("clips") || !json["clips"].is_object())
        throw ContentError(fileName + ": needs an object \"clips\"");
    std::map<std::string, std::shared_ptr<AudioClip>> loaded;
    // Generate may throw here, while the bank is still untouched.
    for (auto it = json["clips"].begin(); it != json["clips"].end(); ++it)
        loaded[it.key()] = AudioClip::Generate(it.key(), it.value(), fileName);
    // Only a file that loads whole replaces clips.
    for (auto& [k, v] : loaded) Bank()[k] = v;
}

// Shares ownership, so a clip handed out stays valid after Load replaces it or Clear empties the
// bank.
std::shared_ptr<AudioClip> AudioClips::Find(const std::string& name) {
    auto it = Bank().find(name);
    return it == Bank().end() ? nullptr : it->second;
}

// Ignores null and replaces a clip of the same name.
void AudioClips::Add(std::shared_ptr<AudioClip> clip) {
    if (clip) Bank()[clip->name] = std::move(clip);
}

std::vector<std::string> AudioClips::Names() {
    std::vector<std::string> out;
    for (auto& [k, v] : Bank()) out.push_back(k);
    return out;
}

void AudioClips::Clear() {
    Bank().clear();
}

}  // namespace engine
