#pragma once

struct LQRouter;

// The board pages and the guardian popup that other folders open through
// LQRouter (boardPage, guardians); the app installs them at start-up.
class LQBoardPages
{
public:
    static void install(LQRouter &router);
};
