#pragma once
// Device vibration. A desktop has no motor, so a request is only counted (tests read it).
namespace engine {
class Vibration {
public:
    static void Vibrate() { ++count_; }
    static int Count() { return count_; }
    static void Reset() { count_ = 0; }

private:
    static inline int count_ = 0;
};
}  // namespace engine
