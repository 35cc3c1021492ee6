#pragma once
// A sound as 16-bit mono samples. Clips are generated at start from short descriptions in
// content/engine/sounds.json (a tone or noise with a pitch sweep and an envelope, or a melody of
// notes), so the game ships no recordings.
//
//   "Shot":  {"wave": "square", "frequency": 900, "frequencyEnd": 200, "duration": 0.12,
//             "attack": 0.004, "release": 0.08, "volume": 0.5}
//   "Theme": {"wave": "triangle", "bpm": 100, "notes": ["C4", "E4", "G4", "-", "A3:2"],
//             "volume": 0.3}
// Waves: "sine", "square", "triangle", "saw", "noise". A note is a name with an octave, "-" for
// a rest, and ":beats" for its length (one beat by default).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Json.h"

namespace engine {

class AudioClip {
public:
    static constexpr int SampleRate = 44100;
    std::string name;
    std::vector<int16_t> samples;

    float Length() const { return static_cast<float>(samples.size()) / SampleRate; }

    // Throws ContentError naming the file, the clip and the field.
    static std::shared_ptr<AudioClip> Generate(const std::string& name, const Json& desc,
                                               const std::string& fileName);
};

class AudioClips {
public:
    static constexpr const char* DefaultPath = "engine/sounds.json";
    // Reads {"clips": {name: description}}; throws ContentError on bad data.
    static void Load(const std::string& path = DefaultPath);
    static void Load(const Json& json, const std::string& fileName);
    // Null for an unknown name.
    static std::shared_ptr<AudioClip> Find(const std::string& name);
    static void Add(std::shared_ptr<AudioClip> clip);
    static std::vector<std::string> Names();
    static void Clear();
};

}  // namespace engine
