#include "LQMemoryRelease.h"

#include "Image.h"
#include "ImageCache.h"
#include "PrescaledImages.h"
#include "RowBands.h"
#include "ViewRenderer.h"

#include <QFont>

#include <malloc.h>

quint64 LQMemoryRelease::drawMark()
{
    return ui::PrescaledImages::drawMark();
}

void LQMemoryRelease::letGo(quint64 drawMark)
{
    ui::PrescaledImages::dropNotDrawnSince(drawMark);
    // Gone screens' pictures, and shapes filled at a snapshot's scale: the
    // shown ones are made again as they are next drawn.
    ui::ViewRenderer::dropGonePictures();
    ui::RowBands::forgetRoundedRects();
    // Downloaded pictures no screen holds (those fetched ahead on a first
    // sign-in): read again from their files when asked.
    ui::ImageCache::shared()->dropUnheldFromMemory();
    // The start page's and the sign-in's named pictures, which no screen shows now.
    ui::Image::dropUnheldNamed();
    // The main thread's font cache goes as a whole: engines that laid-out
    // text still holds stay with it, the rest (and their faces' mapped
    // files) go; fonts asked for again find their engines anew.
    QFont::cleanup();
}

void LQMemoryRelease::trimHeap()
{
    // Free pages between the heap's chunks go back too, not only its top.
    malloc_trim(0);
}
