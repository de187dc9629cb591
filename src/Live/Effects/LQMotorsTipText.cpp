/*
 * Turns a tip map into one styled string: white text first, then the marked ranges from last to
 * first, then a shadow over the result. For a marked range the mark's colour is set, a level tag
 * directly behind it is cut out, and the level's icon and colour are applied in its place. Level
 * data and icon lookups reach the text code through the context, which LQMotorsTipContext::current
 * fills from the shared stores, so a caller can supply its own.
 */
#include "LQMotorsTipText.h"

#include "Font.h"
#include "ImageCache.h"
#include "LQCacheDataShare.h"
#include "LQColor.h"
#include "LQImageAddress.h"
#include "LQLevelDataModel.h"
#include "WebImageManager.h"
#include "WorkQueue.h"

#include <QRegularExpression>

#include <optional>

namespace
{

// Compared as exact text, so a spelling such as "#000000" would not match.
const QString kWhiteLevelColour = QStringLiteral("000000");

// start is an offset into the untouched message, not into the text as edited so far.
struct FreeTag {
    int start = 0;
    QString text;
};

// Gives start and length, or nothing for a bad mark. In a text of 10 units "3-7" becomes (3, 5),
// while "3-10" is refused because the last index is 9.
std::optional<std::pair<int, int>> markRange(const QVariant &mark, int textLength)
{
    // At most nine digits keeps both numbers within an int, so toInt cannot overflow.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,9})-(\\d{1,9})$"));
    const auto match = pattern.match(mark.toString());
    if (mark.typeId() != QMetaType::QString || !match.hasMatch())
        return std::nullopt;
    const int first = match.captured(1).toInt();
    const int last = match.captured(2).toInt();
    if (last < first || last >= textLength)
        return std::nullopt;
    return std::pair(first, last - first + 1);
}

ui::TextAttributes colourOnly(const QColor &colour)
{
    ui::TextAttributes attributes;
    attributes.foregroundColor = colour;
    return attributes;
}

std::vector<FreeTag> freeTags(const QString &msg)
{
    static const QRegularExpression tag(
        QStringLiteral("(#LV:[0-9]+#)"), QRegularExpression::CaseInsensitiveOption);
    std::vector<FreeTag> tags;
    for (auto it = tag.globalMatch(msg); it.hasNext();) {
        const auto match = it.next();
        tags.push_back({ int(match.capturedStart(1)), match.captured(1) });
    }
    return tags;
}

// "#lv:12#" loses its hash signs, then the prefix, and yields 12. A number too large for an int
// yields 0, which the caller skips.
int levelOfTag(QString tag)
{
    tag.remove(QLatin1Char('#'));
    tag.remove(QStringLiteral("LV:"), Qt::CaseInsensitive);
    return tag.toInt();
}

// The tag behind a range: taken off the list and out of the text; its level.
std::optional<int> takeTagAt(ui::AttributedString &text, std::vector<FreeTag> &tags, int position)
{
    // The tag has to begin exactly at the position; even one space between range and tag means no
    // match.
    const auto found = std::find_if(
        tags.begin(), tags.end(), [position](const FreeTag &tag) { return tag.start == position; });
    if (found == tags.end())
        return std::nullopt;
    const FreeTag tag = *found;
    // Taken off the list before the text is checked, so a tag is tried at most once even if two
    // marks end at the same place.
    tags.erase(found);
    // Marks out of order could have moved the text under the tag: only an exact match goes.
    if (text.string().mid(tag.start, tag.text.size()).compare(tag.text, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    text.replace(tag.start, int(tag.text.size()), {});
    return levelOfTag(tag.text);
}

void applyLevel(ui::AttributedString &text, const LQLevelDataModel &level, int start, int length,
    const LQMotorsTipContext &context)
{
    // The tag has already been removed, so this is the spot where it began.
    const int iconAt = start + length;
    const ui::Image icon
        = context.cachedLevelIcon ? context.cachedLevelIcon(level.icon) : ui::Image();
    if (!icon.isNull() && icon.size().width() > 0) {
        if (iconAt <= text.length()) {
            ui::TextAttachment attachment;
            attachment.image = icon;
            // The width is fixed and the height keeps the proportions: a 36 x 24 icon becomes 18 x
            // 12. The width test above prevents a division by zero.
            attachment.bounds = QRectF(0, 0, LQMotorsTipText::kLevelIconWidthPt,
                LQMotorsTipText::kLevelIconWidthPt * icon.size().height() / icon.size().width());
            text.replace(iconAt, 0, ui::AttributedString::attachment(attachment));
        }
    } else if (context.missingLevelIcon && !level.icon.isEmpty()) {
        // This text goes out without the icon.
        context.missingLevelIcon(level.icon);
    }
    // Set after the mark's own colour, so the level's colour wins on the range.
    text.addAttributes(colourOnly(LQColor::colorWithHex(level.color)), start, length);
    if (level.color == kWhiteLevelColour)
        text.addAttributes(colourOnly(Qt::white), 0, text.length());
}

} // namespace

LQMotorsTipContext LQMotorsTipContext::current()
{
    LQMotorsTipContext context;
    context.levels = LQCacheDataShare::shareStore()->levelModelDict();
    const auto cache = ui::ImageCache::shared();
    // Holds its own reference to the cache, so the function stays usable after current() returns.
    context.cachedLevelIcon = [cache](const QString &key) {
        const QUrl url = LQImageAddress::urlWithSubURLString(key);
        return url.isEmpty() ? ui::Image()
                             : cache->imageFromDisk(ui::WebImageManager::cacheKey(url));
    };
    context.missingLevelIcon = [](const QString &key) {
        const QUrl url = LQImageAddress::urlWithSubURLString(key);
        if (!url.isEmpty())
            ui::WebImageManager::shared().loadImage(url, 0, {});
    };
    return context;
}

ui::AttributedString LQMotorsTipText::attributedContentForTipDict(
    const QVariantMap &tip, const LQMotorsTipContext &context)
{
    const QVariant msgValue = tip.value(QStringLiteral("msg"));
    const QString msg = msgValue.typeId() == QMetaType::QString ? msgValue.toString() : QString();
    ui::TextAttributes base;
    base.font = ui::Font::system(kFontPt);
    base.foregroundColor = Qt::white;
    ui::AttributedString text(msg, base);
    if (text.isEmpty())
        return text;

    std::vector<FreeTag> tags = freeTags(msg);
    const QVariantList colours = tip.value(QStringLiteral("color")).toList();
    const QVariantList marks = tip.value(QStringLiteral("mark")).toList();
    if (!marks.isEmpty() && !colours.isEmpty()) {
        // Backwards, because cutting a tag and inserting an icon shifts what lies behind. In
        // "Ann#LV:5# rides Bob" the mark "16-18" is coloured first; handled after "0-2" it would
        // be off by six, seven units removed and one icon added.
        for (qsizetype i = marks.size() - 1; i >= 0; --i) {
            if (i >= colours.size())
                continue; // a mark without a colour
            const auto range = markRange(marks.at(i), text.length());
            if (!range)
                continue;
            const auto [start, length] = *range;
            text.addAttributes(
                colourOnly(LQColor::colorWithHex(colours.at(i).toString())), start, length);
            const auto level = takeTagAt(text, tags, start + length);
            // A level of 0 has already lost its tag from the text, but gets no icon or level
            // colour.
            if (!level || *level <= 0)
                continue;
            // An unknown level or an entry of another type gives null, and the range keeps the
            // mark's colour.
            const auto entry = std::dynamic_pointer_cast<LQLevelDataModel>(
                context.levels.value(QString::number(*level)));
            if (entry)
                applyLevel(text, *entry, start, length, context);
        }
    }
    // Comes last so that it spans the final length, inserted icons included.
    ui::TextAttributes shadow;
    shadow.shadow = ui::TextShadow { QColor(0, 0, 0, int(0.8 * 255)), QPointF(0.8, 0.8), 1.5 };
    text.addAttributes(shadow, 0, text.length());
    return text;
}
