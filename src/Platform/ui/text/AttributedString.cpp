/*
 * Keeps a string and its attribute runs in step through every edit. Range edits clamp the range,
 * split runs at its two ends, change or swap the runs between, then coalesce so that equal
 * neighbours become one run again. Appending joins only at the seam, and mid cuts copies of the
 * runs down to the range. Run starts are absolute offsets into the text, so whatever moves text
 * must shift them too.
 */
#include "AttributedString.h"

#include <algorithm>

namespace ui
{

AttributedString::AttributedString(const QString &text, const TextAttributes &attributes)
    : m_text(text)
{
    // Empty text gets no run, so an empty string has an empty run list rather than one run of
    // length 0.
    if (!text.isEmpty())
        m_runs.push_back({ 0, int(text.size()), attributes });
}

AttributedString AttributedString::attachment(const TextAttachment &attachment)
{
    TextAttributes attributes;
    // The attachment is copied once into a shared const object; copies of the run then share it.
    attributes.attachment = std::make_shared<const TextAttachment>(attachment);
    return AttributedString(QString(kAttachmentCharacter), attributes);
}

// A linear scan over half-open ranges: with runs {0,3} and {3,2}, index 3 belongs to the second. A
// negative index, or one at or past the length, gives default attributes.
TextAttributes AttributedString::attributesAt(int index) const
{
    for (const Run &run : m_runs) {
        if (index >= run.start && index < run.start + run.length)
            return run.attributes;
    }
    return {};
}

std::vector<AttributedString::Run>::iterator AttributedString::runAt(int index)
{
    return std::find_if(m_runs.begin(), m_runs.end(),
        [index](const Run &run) { return index >= run.start && index < run.start + run.length; });
}

// Makes index the start of a run (no-op at the ends or at a boundary).
void AttributedString::splitAt(int index)
{
    const auto it = runAt(index);
    if (it == m_runs.end() || it->start == index)
        return;
    // The tail is built before the head is shortened, since it needs the old length: {0,10} split
    // at 4 gives {0,4} and {4,6}. The insert invalidates iterators into m_runs.
    Run tail { index, it->start + it->length - index, it->attributes };
    it->length = index - it->start;
    m_runs.insert(it + 1, tail);
}

// An attachment is a run of its own, even beside one alike.
bool AttributedString::continues(const Run &before, const Run &run)
{
    return before.attributes == run.attributes && !run.attributes.attachment;
}

// Drops empty runs and folds each run into the one before it when their attributes match. Only
// lengths are added up, so the runs must already be in order and without gaps.
void AttributedString::coalesce()
{
    std::vector<Run> merged;
    for (Run &run : m_runs) {
        if (run.length <= 0)
            continue;
        if (!merged.empty() && continues(merged.back(), run))
            merged.back().length += run.length;
        else
            merged.push_back(std::move(run));
    }
    m_runs = std::move(merged);
}

// Runs on either side of the end are merged already: only the last and
// other's first may join.
void AttributedString::append(const AttributedString &other)
{
    // Appending to itself works from a copy, because the loop below would otherwise walk the
    // vector it is growing.
    if (&other == this) {
        append(AttributedString(other));
        return;
    }
    // Taken before the text grows: appending "cd" to "ab" turns its run {0,2} into {2,2}, or
    // extends the last run to {0,4} when the two match.
    const int offset = length();
    m_text += other.m_text;
    m_runs.reserve(m_runs.size() + other.m_runs.size());
    for (const Run &run : other.m_runs) {
        if (run.length <= 0)
            continue;
        if (!m_runs.empty() && continues(m_runs.back(), run))
            m_runs.back().length += run.length;
        else
            m_runs.push_back({ offset + run.start, run.length, run.attributes });
    }
}

void AttributedString::append(const QString &text, const TextAttributes &attributes)
{
    append(AttributedString(text, attributes));
}

void AttributedString::addAttributes(const TextAttributes &attributes, int start, int count)
{
    const int from = std::clamp(start, 0, length());
    // The end counts from the unclamped start: start -2 with count 5 covers 0 to 3. A negative
    // count gives an empty range.
    const int to = std::clamp(start + count, from, length());
    if (from == to)
        return;
    splitAt(from);
    splitAt(to);
    // After both splits each run lies wholly inside or outside the range, so testing its start is
    // enough.
    for (Run &run : m_runs) {
        if (run.start >= from && run.start < to)
            run.attributes.merge(attributes);
    }
    coalesce();
}

void AttributedString::replace(int start, int count, const AttributedString &other)
{
    if (&other == this) {
        replace(start, count, AttributedString(other));
        return;
    }
    const int from = std::clamp(start, 0, length());
    const int to = std::clamp(start + count, from, length());
    splitAt(from);
    splitAt(to);
    // The runs before the range and after it are moved, not copied: no run
    // is taken by both passes.
    std::vector<Run> runs;
    runs.reserve(m_runs.size() + other.m_runs.size());
    for (Run &run : m_runs) {
        if (run.start < from)
            runs.push_back(std::move(run));
    }
    for (const Run &run : other.m_runs)
        runs.push_back({ run.start + from, run.length, run.attributes });
    // How far the text after the range moves: replacing 3 characters at 1 in "hello" by "XY" gives
    // -1, so the run starting at 4 now starts at 3.
    const int shift = other.length() - (to - from);
    for (Run &run : m_runs) {
        if (run.start >= to)
            runs.push_back({ run.start + shift, run.length, std::move(run.attributes) });
    }
    m_text.replace(from, to - from, other.m_text);
    m_runs = std::move(runs);
    coalesce();
}

AttributedString AttributedString::mid(int start, int count) const
{
    const int from = std::clamp(start, 0, length());
    const int to = count < 0 ? length() : std::clamp(start + count, from, length());
    AttributedString result;
    result.m_text = m_text.mid(from, to - from);
    for (const Run &run : m_runs) {
        // The overlap of the run and the range, rebased to the result: run {2,6} cut to 4..7
        // becomes {0,3}.
        const int a = std::max(run.start, from);
        const int b = std::min(run.start + run.length, to);
        if (a < b)
            result.m_runs.push_back({ a - from, b - a, run.attributes });
    }
    return result;
}

// Runs are compared pairwise, which relies on edits having coalesced them: the same look split
// differently would count as unequal.
bool AttributedString::operator==(const AttributedString &other) const
{
    if (m_text != other.m_text || m_runs.size() != other.m_runs.size())
        return false;
    for (size_t i = 0; i < m_runs.size(); ++i) {
        const Run &a = m_runs[i];
        const Run &b = other.m_runs[i];
        if (a.start != b.start || a.length != b.length || !(a.attributes == b.attributes))
            return false;
    }
    return true;
}

} // namespace ui
