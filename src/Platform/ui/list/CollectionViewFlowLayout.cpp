/*
 * Stacks sections along the scroll direction and breaks each section's items into lines.
 * prepareLayout walks the sections with one shared cursor, and layoutSection moves it past header,
 * insets, lines and footer while appending frames to m_all. m_itemIndex maps section and row to a
 * position in m_all. The two lookup methods just read these tables, so prepareLayout must run
 * again after counts, sizes or bounds change.
 */
#include "CollectionViewFlowLayout.h"

#include "CollectionView.h"

#include <algorithm>

namespace ui
{

// This and the methods below fall back to the layout's own properties, so a delegate that
// overrides one of them keeps the defaults for the rest.
QSizeF CollectionViewDelegateFlowLayout::sizeForItemAtIndexPath(
    CollectionView &, CollectionViewFlowLayout &layout, const IndexPath &)
{
    return layout.itemSize();
}

EdgeInsets CollectionViewDelegateFlowLayout::insetForSectionAtIndex(
    CollectionView &, CollectionViewFlowLayout &layout, int)
{
    return layout.sectionInset();
}

qreal CollectionViewDelegateFlowLayout::minimumLineSpacingForSectionAtIndex(
    CollectionView &, CollectionViewFlowLayout &layout, int)
{
    return layout.minimumLineSpacing();
}

qreal CollectionViewDelegateFlowLayout::minimumInteritemSpacingForSectionAtIndex(
    CollectionView &, CollectionViewFlowLayout &layout, int)
{
    return layout.minimumInteritemSpacing();
}

QSizeF CollectionViewDelegateFlowLayout::referenceSizeForHeaderInSection(
    CollectionView &, CollectionViewFlowLayout &layout, int)
{
    return layout.headerReferenceSize();
}

QSizeF CollectionViewDelegateFlowLayout::referenceSizeForFooterInSection(
    CollectionView &, CollectionViewFlowLayout &layout, int)
{
    return layout.footerReferenceSize();
}

void CollectionViewFlowLayout::prepareLayout()
{
    // Cleared together, since m_itemIndex holds positions in m_all. Doing it before the view test
    // leaves an empty layout when there is no view.
    m_all.clear();
    m_itemIndex.clear();
    m_contentSize = {};
    CollectionView *view = collectionView();
    if (!view)
        return;
    qreal cursor = 0;
    const int sections = view->numberOfSections();
    for (int s = 0; s < sections; ++s)
        layoutSection(s, cursor);
    const QSizeF bounds = view->bounds().size();
    // Across the scroll direction the content is exactly as large as the view, so it grows one way
    // only.
    m_contentSize = m_direction == ScrollDirection::Vertical ? QSizeF(bounds.width(), cursor)
                                                             : QSizeF(cursor, bounds.height());
}

void CollectionViewFlowLayout::layoutSection(int section, qreal &cursor)
{
    CollectionView &view = *collectionView();
    // The cast gives null both for a missing delegate and for one without the flow methods;
    // defaults then answers instead.
    auto *flow = dynamic_cast<CollectionViewDelegateFlowLayout *>(view.delegate());
    CollectionViewDelegateFlowLayout defaults;
    CollectionViewDelegateFlowLayout &ask = flow ? *flow : defaults;
    const bool vertical = m_direction == ScrollDirection::Vertical;
    // Work in (along the line, across the lines) coordinates; map at the end.
    const auto place = [vertical](qreal along, qreal across, const QSizeF &size) {
        return vertical ? QRectF(along, across, size.width(), size.height())
                        : QRectF(across, along, size.width(), size.height());
    };
    const auto alongOf = [vertical](const QSizeF &s) { return vertical ? s.width() : s.height(); };
    const auto acrossOf = [vertical](const QSizeF &s) { return vertical ? s.height() : s.width(); };
    const QSizeF bounds = view.bounds().size();
    const EdgeInsets inset = ask.insetForSectionAtIndex(view, *this, section);
    const qreal lineSpacing = ask.minimumLineSpacingForSectionAtIndex(view, *this, section);
    const qreal itemSpacing = ask.minimumInteritemSpacingForSectionAtIndex(view, *this, section);
    const qreal lineStart = vertical ? inset.left : inset.top;
    const qreal lineLength = alongOf(bounds) - lineStart - (vertical ? inset.right : inset.bottom);

    const QSizeF header = ask.referenceSizeForHeaderInSection(view, *this, section);
    // A header with no extent in the scroll direction gets no entry and takes no space. Otherwise
    // it spans the full bounds, ignoring the section insets.
    if (acrossOf(header) > 0) {
        m_all.push_back(
            { { section, 0 }, CollectionViewLayoutAttributes::Category::SupplementaryView,
                CollectionViewLayoutAttributes::kSectionHeader,
                place(0, cursor,
                    vertical ? QSizeF(bounds.width(), header.height())
                             : QSizeF(header.width(), bounds.height())),
                1, 1 });
        cursor += acrossOf(header);
    }
    cursor += vertical ? inset.top : inset.left;

    const int count = view.numberOfItemsInSection(section);
    // A negative count is clamped first, as casting it to size_t would ask for a huge vector.
    std::vector<QSizeF> sizes(size_t(std::max(0, count)));
    for (int i = 0; i < count; ++i)
        sizes[size_t(i)] = ask.sizeForItemAtIndexPath(view, *this, { section, i });
    std::vector<Line> lines;
    for (int i = 0; i < count; ++i) {
        const qreal along = alongOf(sizes[size_t(i)]);
        // With length 330, items of 100 and spacing 10, the line grows to 100, 210, 320; a fourth
        // item would need 430 and starts a new line. The 0.001 absorbs rounding when items fill a
        // line exactly. An item longer than the line is still placed, because its new line takes
        // it without a length test.
        if (lines.empty()
            || (!lines.back().items.empty()
                && lines.back().used + itemSpacing + along > lineLength + 0.001)) {
            lines.push_back({});
        }
        Line &line = lines.back();
        line.used += (line.items.empty() ? 0 : itemSpacing) + along;
        line.depth = std::max(line.depth, acrossOf(sizes[size_t(i)]));
        line.items.push_back(i);
    }
    m_itemIndex.resize(size_t(section + 1));
    // -1 marks a row with no entry, which the lookup by path reports as missing.
    m_itemIndex[size_t(section)].assign(size_t(std::max(0, count)), -1);
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line &line = lines[l];
        const bool last = l + 1 == lines.size();
        const int n = int(line.items.size());
        qreal spacing = itemSpacing;
        // Spreads the leftover over the gaps so that full lines end at the far inset: 330 less 320
        // used leaves 10, so two gaps grow from 10 to 15. The last line keeps the plain spacing,
        // and n > 1 prevents a division by zero.
        if (!last && n > 1)
            spacing += (lineLength - line.used) / (n - 1);
        qreal along = lineStart;
        for (int i : line.items) {
            const QSizeF size = sizes[size_t(i)];
            // Centres smaller items within the line: depth 60 and size 40 shift the item by 10.
            const qreal across = cursor + (line.depth - acrossOf(size)) / 2;
            // Taken before the push, when the size equals the position the new entry will get.
            m_itemIndex[size_t(section)][size_t(i)] = int(m_all.size());
            m_all.push_back({ { section, i }, CollectionViewLayoutAttributes::Category::Cell, {},
                place(along, across, size), 1, 0 });
            along += alongOf(size) + spacing;
        }
        // Line spacing goes between lines only, so the last one is followed directly by the
        // section inset.
        cursor += line.depth + (last ? 0 : lineSpacing);
    }
    cursor += vertical ? inset.bottom : inset.right;

    const QSizeF footer = ask.referenceSizeForFooterInSection(view, *this, section);
    if (acrossOf(footer) > 0) {
        // Shares path row 0 with the header and the first item; category and kind tell them apart.
        m_all.push_back(
            { { section, 0 }, CollectionViewLayoutAttributes::Category::SupplementaryView,
                CollectionViewLayoutAttributes::kSectionFooter,
                place(0, cursor,
                    vertical ? QSizeF(bounds.width(), footer.height())
                             : QSizeF(footer.width(), bounds.height())),
                1, 1 });
        cursor += acrossOf(footer);
    }
}

std::vector<CollectionViewLayoutAttributes>
CollectionViewFlowLayout::layoutAttributesForElementsInRect(const QRectF &rect) const
{
    std::vector<CollectionViewLayoutAttributes> found;
    for (const auto &attributes : m_all) {
        // Frames that merely touch the rect's edge, or have no area, do not count as intersecting.
        if (attributes.frame.intersects(rect))
            found.push_back(attributes);
    }
    return found;
}

std::optional<CollectionViewLayoutAttributes>
CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(const IndexPath &path) const
{
    // Before any prepareLayout the index is empty, so every path ends here with no result.
    if (path.section < 0 || path.section >= int(m_itemIndex.size()))
        return std::nullopt;
    const auto &items = m_itemIndex[size_t(path.section)];
    if (path.row < 0 || path.row >= int(items.size()) || items[size_t(path.row)] < 0)
        return std::nullopt;
    return m_all[size_t(items[size_t(path.row)])];
}

} // namespace ui
