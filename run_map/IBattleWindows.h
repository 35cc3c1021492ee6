#pragma once
// The windows the run state opens: the game-over and resurrection windows, the map progress
// they record and the hangar menu. The battle interface installs itself with SetCurrent; until
// then (and in tests) the default shows nothing.

namespace Game {

class IBattleWindows {
public:
    virtual ~IBattleWindows() = default;
    virtual void ShowGameOver(bool /*success*/) {}
    virtual void ShowRessurect() {}
    // The game-over window's rule for the current map's progress.
    virtual void WriteProgress() {}
    virtual void ShowGameMenu() {}

    static IBattleWindows& Current() {
        static IBattleWindows none;
        return current_ ? *current_ : none;
    }
    static void SetCurrent(IBattleWindows* windows) { current_ = windows; }

private:
    static inline IBattleWindows* current_ = nullptr;
};

}  // namespace Game
