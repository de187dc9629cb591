#pragma once

#include <QtGlobal>

// What the start page and the sign-in leave behind, given back once the main
// interface has settled: pre-scaled copies of pictures not drawn in a frame
// of the whole window (screens gone, other sizes, a snapshot's scale), font engines that
// no text uses any more (the sign-in's bold faces), and then, once a frame
// has been drawn without them, the heap's free pages and the font files'
// pages read for glyphs now cached. Once, from the run loop, never on the
// drawing path.
class LQMemoryRelease
{
public:
    // Taken before a frame of the whole window: what it draws stays.
    static quint64 drawMark();
    static void letGo(quint64 drawMark);
    static void trimHeap();

private:
    static void dropReadFontPages();
};
