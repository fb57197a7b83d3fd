#pragma once

// Ends a test play: the editor's window, display and panel come back, the game returns to the
// editor state and the level box's file is loaded again.
void ReturnToEditor();
