#include "LQMemoryRelease.h"

#include "Image.h"
#include "ImageCache.h"
#include "PrescaledImages.h"
#include "RowBands.h"
#include "ViewRenderer.h"

#include <QFile>
#include <QFont>

#include <malloc.h>
#include <sys/mman.h>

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

namespace
{

bool isFontFile(QByteArrayView path)
{
    for (const char *suffix : { ".ttf", ".ttc", ".otf", ".otc" })
        if (path.endsWith(suffix))
            return true;
    return false;
}

} // namespace

void LQMemoryRelease::dropReadFontPages()
{
    // The font files stay mapped while their engines live; the pages read
    // for the start page's and the sign-in's glyphs stay resident with them,
    // though the glyphs drawn now come from the glyph caches. Read-only file
    // pages are dropped and read again from the page cache when a glyph not
    // cached is asked for: nothing is lost.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        // start-end perms offset device inode path
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6 || !fields.at(1).startsWith("r-")
            || !isFontFile(fields.mid(5).join(' ')))
            continue;
        const QList<QByteArray> range = fields.at(0).split('-');
        bool startOk = false;
        bool endOk = false;
        const quintptr start = range.value(0).toULongLong(&startOk, 16);
        const quintptr end = range.value(1).toULongLong(&endOk, 16);
        if (startOk && endOk && end > start)
            madvise(reinterpret_cast<void *>(start), end - start, MADV_DONTNEED);
    }
}

void LQMemoryRelease::trimHeap()
{
    // Free pages between the heap's chunks go back too, not only its top.
    malloc_trim(0);
    dropReadFontPages();
}
