#pragma once
#include <cstdint>

class CMenuMain;

// A full-screen text page shown by the front-end menu in place of its items. It draws itself
// whole every frame and gets all of the menu's input while it is open.
class CTextForm {
public:
    explicit CTextForm(CMenuMain& owner);
    CTextForm(const CTextForm&) = delete;
    CTextForm& operator=(const CTextForm&) = delete;
    virtual ~CTextForm() = default;

    virtual void Draw() {}
    virtual void HandleInput() {}
    // Back to the owner's current menu. The caller must return at once and touch nothing more.
    void Close();

    CMenuMain* Owner;
    std::int32_t MouseAccum = 0;

protected:
    // This frame's mouse step: 1 down, -1 up, 0 none.
    std::int32_t MouseStep();
};

// The next level a player has to play, LevelsDone + 1, wrapping like the 32-bit count it is.
std::int32_t NextLevelOf(std::int32_t levelsDone);
