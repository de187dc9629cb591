#pragma once

// Tasks that run at most once per interval after a login.
class LQIntervalTaskHelper
{
public:
    // The daily start record, at most once per local day
    // ("EverydayStatLogDateString"); a failed send is tried again at the next login.
    static void doEverydayStatLog();
};
