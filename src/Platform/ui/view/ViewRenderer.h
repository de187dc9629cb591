#pragma once

#include "LayerState.h"

#include <QRegion>

#include <memory>
#include <vector>

class QPainter;

namespace ui
{

class InkSpans;
class View;

// The one drawing pass over a view tree: each view is placed by its
// (presentation) transform, drawn with its shadow, background, content,
// subviews and border, clipped by its rounded bounds or mask, and grouped
// off screen when its alpha or a mask view must apply to the whole. A layer
// that asks to be rasterized is drawn from a cached picture of its subtree
// while the subtree does not change. What cannot reach the device is skipped,
// and so is a background its subviews wholly cover.
class ViewRenderer
{
public:
    // Draws view in its own bounds coordinates (the painter is already there).
    static void render(QPainter &painter, View &view);
    // Draws a subview within its superview's bounds coordinates.
    static void renderSubview(QPainter &painter, View &view);
    // Draws root as render() does, but stops where stopAt would be drawn
    // (what lies behind stopAt, for blur views).
    static void renderBackdrop(QPainter &painter, View &root, const View &stopAt);
    // What of the device the painter may touch, in its logical device coordinates.
    static QRectF visibleArea(const QPainter &painter);
    // What the pass skips (also for a plain drawing that should draw what it
    // draws): a background its subviews wholly cover, a view that cannot reach
    // the device (both placed by the painter's transform).
    static bool hiddenBySubviews(
        const QPainter &painter, const View &view, const LayerState &state);
    static bool offDevice(const QPainter &painter, const View &view, const LayerState &state);
    // What of a view's background shows (in its bounds coordinates): the
    // bounds less what its subviews and its own content surely cover
    // opaque, as a few rectangles; none when all of it is hidden.
    static std::vector<QRectF> shownBackground(
        const QPainter &painter, const View &view, const LayerState &state);
    // The kept pictures of views that are gone let go (otherwise swept
    // only once many are kept).
    static void dropGonePictures();
    // Pictures of rasterized layers made so far, for tests and figures.
    static quint64 picturesMade();
    // Pixels of kept pictures drawn so far (the parts blitted, or the whole
    // where a picture is drawn whole), for figures.
    static quint64 picturePixelsDrawn();
    // Views' own drawing (View::draw) done so far, for tests.
    static quint64 contentsDrawn();

private:
    static bool renderPlaced(QPainter &painter, View &view, const LayerState &state);
    static void renderLayer(QPainter &painter, View &view, const LayerState &state);
    static void renderGroup(QPainter &painter, View &view, const LayerState &state);
    static void renderRasterized(QPainter &painter, View &view, const LayerState &state);
    static bool renderWithoutPicture(
        QPainter &painter, View &view, const LayerState &state, const QRectF &extent, qreal scale);
    // pieces: the parts of image that hold anything (RowBands::visibleParts);
    // ink: their runs, one for each, or none where not found.
    static void drawPicture(QPainter &painter, const QImage &image,
        const std::vector<QRect> &pieces, const std::vector<InkSpans> &ink, const QRectF &extent,
        qreal scale, qreal alpha);
    static void renderDrawnOver(
        QPainter &painter, const View &ancestor, const std::vector<std::weak_ptr<View>> &views);
    static void renderDrawnOver(QPainter &painter, const View &ancestor, View &view);
    static void renderRoundClipped(QPainter &painter, View &view, const LayerState &state);
    static void paint(QPainter &painter, View &view, const LayerState &state, bool withShadow);
    // clip: whether masksToBounds clips here (a round-clipped view is cut by a mask instead).
    static void paintContent(QPainter &painter, View &view, const LayerState &state, bool clip);
    // withDrawnOver: whether views drawn over ancestors' pictures count.
    static QRectF visualExtent(
        const View &view, const LayerState &state, bool withDrawnOver = true);
    static bool coverWorthChecking(const QPainter &painter, const LayerState &state);
    // content: whether views' own opaque drawing counts (View::opaqueContentRect).
    static QRegion opaqueCover(const View &view, const LayerState &state, int depth = 0,
        bool ownBackground = true, bool content = false);
};

} // namespace ui
