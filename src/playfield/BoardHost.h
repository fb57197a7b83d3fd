#pragma once
#include <cstdint>

class CBoard;
class CMenuHandler;

// The in-game menus the board opens over the play field.
enum TBoardMenu : std::uint8_t { bmEsc = 0, bmGameOver = 1, bmBetweenLevel = 2 };

// What the board needs at run time of the layers above it: the front end's in-game menus, and
// the editor's ball start and the way back to it after a test play. The program shell hands
// one in when it makes the game, so the play field includes nothing of theirs.
class IBoardHost {
public:
    virtual ~IBoardHost() = default;

    // Builds the menu and makes it the board's open menu and its last child.
    virtual void OpenMenu(CBoard& board, TBoardMenu menu) = 0;
    // One frame of keys and mouse for the open menu.
    virtual void MenuInput(CMenuHandler& menu) = 0;
    virtual void KillMenu(CMenuHandler& menu) = 0;
    // The start cell of the level being edited; false when there is no editor to ask.
    virtual bool EditorBallStart(std::int32_t& col, std::int32_t& row) = 0;
    // Ends a test play.
    virtual void ReturnToEditor() = 0;
};

// Set while a game made by the program shell lives.
extern IBoardHost* BoardHost;
