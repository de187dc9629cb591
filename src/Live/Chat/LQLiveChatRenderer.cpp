/*
 * Builds the styled text of a chat line and lays it out for drawing.
 * LQLiveChatRenderContext::current() first gathers the level table, the room tip and the icon
 * lookups. render() then hands them to transformModelIntoAttributedString(), which picks a builder
 * by the line's type, and passes the result to measure(), which lays it out. The builders start
 * from the same base attributes and add colours and icons over ranges. A level icon that is not
 * cached is left out of the line while its download is requested.
 */
#include "LQLiveChatRenderer.h"

#include "Font.h"
#include "ImageCache.h"
#include "LQCacheDataShare.h"
#include "LQColor.h"
#include "LQImageAddress.h"
#include "LQLevelDataModel.h"
#include "LQLiveChatStyle.h"
#include "LQUserDefaultsStore.h"
#include "Screen.h"
#include "UserText.h"
#include "WebImageManager.h"
#include "WorkQueue.h"

#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace
{

using namespace LQLiveChatStyle;

const QString kColon = QStringLiteral("：");
const QString kBlackHex = QStringLiteral("000000");

// Made once per thread (fonts are not shared across threads): every piece
// of every line starts from it.
const ui::TextAttributes &baseAttributes()
{
    thread_local const ui::TextAttributes base = [] {
        ui::TextAttributes a;
        a.font = ui::Font::system(kFontSize);
        a.foregroundColor = Qt::white;
        a.shadow = ui::TextShadow { kShadowColor, kShadowOffset, kShadowBlur };
        return a;
    }();
    return base;
}

ui::TextAttributes colored(const QColor &color)
{
    // Only the colour is filled in: this is laid over text that already has its font and shadow
    // from baseAttributes().
    ui::TextAttributes a;
    a.foregroundColor = color;
    return a;
}

// A level colour; black is shown as white on the dark video.
QColor levelColor(const QString &hex)
{
    // The match is on the exact text "000000"; other spellings of black go to colorWithHex().
    return hex == kBlackHex ? QColor(Qt::white) : LQColor::colorWithHex(hex);
}

ui::AttributedString picture(const ui::Image &image, const QRectF &bounds)
{
    ui::AttributedString s = ui::AttributedString::attachment({ image, bounds });
    // Gives the icon's character the same font, colour and shadow as the text around it.
    s.addAttributes(baseAttributes(), 0, s.length());
    return s;
}

ui::AttributedString newerIconText(const LQLiveChatRenderContext &context)
{
    return picture(
        context.newerIcon, QRectF(0, kNewerIconBaseline, kNewerIconSide, kNewerIconSide));
}

std::shared_ptr<LQLevelDataModel> levelEntry(
    const LQLiveChatRenderContext &context, const QString &level)
{
    // Null when the level is not in the table or its entry is of another type, so callers check
    // before using it.
    return std::dynamic_pointer_cast<LQLevelDataModel>(context.levels.value(level));
}

// The level's icon when cached; otherwise its download is asked for.
std::optional<ui::AttributedString> levelIconText(
    const LQLiveChatRenderContext &context, const LQLevelDataModel &entry)
{
    const ui::Image icon
        = context.cachedLevelIcon ? context.cachedLevelIcon(entry.icon) : ui::Image();
    if (icon.isNull() || icon.size().width() <= 0) {
        if (context.missingLevelIcon && !entry.icon.isEmpty())
            context.missingLevelIcon(entry.icon);
        return std::nullopt;
    }
    // Keeps the icon's proportions: one 60 wide and 30 high gets half of kLevelIconWidth as its
    // height. The width check above also keeps this from dividing by zero.
    const qreal height = kLevelIconWidth * icon.size().height() / icon.size().width();
    return picture(icon, QRectF(0, 0, kLevelIconWidth, height));
}

// "first-last", both included, inside a text of length textLength.
std::optional<std::pair<int, int>> parseRange(const QVariant &mark, int textLength)
{
    // At most nine digits, so both numbers fit an int; toInt() would give 0 for one that
    // overflows.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,9})-(\\d{1,9})$"));
    const auto match = pattern.match(mark.toString().trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const int first = match.captured(1).toInt();
    const int last = match.captured(2).toInt();
    if (last < first || last >= textLength)
        return std::nullopt;
    // The pair is a start and a count: "0-2" gives 0 and 3, "3-3" gives 3 and 1.
    return std::pair(first, last - first + 1);
}

// An icon to insert, with its position counted in the raw message; -1 stands for a position that
// could not be read.
struct ImageMark {
    int index = 0;
    QString kind;
};

// Inserts a "newer" icon at its index; a mark past the text is skipped.
// Answers whether something was inserted.
bool insertImageMark(
    ui::AttributedString &text, const ImageMark &mark, const LQLiveChatRenderContext &context)
{
    // An index equal to the length is allowed and puts the icon after the last character.
    if (mark.kind != QLatin1String("newer") || mark.index < 0 || mark.index > text.length())
        return false;
    text.replace(mark.index, 0, newerIconText(context));
    return true;
}

} // namespace

LQLiveChatRenderContext LQLiveChatRenderContext::current()
{
    LQLiveChatRenderContext context;
    context.levels = LQCacheDataShare::shareStore()->levelModelDict();
    context.roomTip
        = LQUserDefaultsStore::readUserDefaultsWithKey(QStringLiteral("RoomTipMessageString"));
    context.newerIcon = ui::Image::named(QStringLiteral("icon_newer"));
    const auto cache = ui::ImageCache::shared();
    // Keeps its own copy of what shared() returned, because it is called after current() is over.
    context.cachedLevelIcon = [cache](const QString &key) {
        const QUrl url = LQImageAddress::urlWithSubURLString(key);
        return url.isEmpty() ? ui::Image()
                             : cache->imageFromDisk(ui::WebImageManager::cacheKey(url));
    };
    context.missingLevelIcon = [](const QString &key) {
        // The key is copied into the task, which may run after the asking line is finished. The
        // loaded image is not handed back to that line.
        ui::WorkQueue::postToMain([key] {
            const QUrl url = LQImageAddress::urlWithSubURLString(key);
            if (!url.isEmpty())
                ui::WebImageManager::shared().loadImage(url, 0, {});
        });
    };
    return context;
}

ui::AttributedString LQLiveChatRenderer::createAttributedStringForString(const QString &text)
{
    if (text.isEmpty())
        return {};
    return ui::AttributedString(text, baseAttributes());
}

// Positions count in the raw message. For "Bob#LV:12# hi" the one marker has start 3, length 7 and
// level "12"; "#lv:12#" matches too.
std::vector<LQLiveChatRenderer::LevelMarker> LQLiveChatRenderer::matchLevelStringWithModel(
    const RoomChatModel &model)
{
    static const QRegularExpression pattern(
        QStringLiteral("(#LV:[0-9]+#)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression strip(
        QStringLiteral("#|LV:"), QRegularExpression::CaseInsensitiveOption);
    std::vector<LevelMarker> markers;
    auto it = pattern.globalMatch(model.msg);
    while (it.hasNext()) {
        const auto match = it.next();
        QString level = match.captured(1);
        level.remove(strip);
        markers.push_back({ int(match.capturedStart(1)), int(match.capturedLength(1)), level });
    }
    return markers;
}

ui::AttributedString LQLiveChatRenderer::createNicknameAttributedStringWithModel(
    const RoomChatModel &model, const LQLiveChatRenderContext &context)
{
    ui::AttributedString text = createAttributedStringForString(ui::UserText::name(model.nickname));
    if (model.msg.isEmpty())
        return text;
    // A level that is not a number reads as 0, so that user can get only the new-user icon here,
    // and the name stays white.
    if (model.level.toInt() < 1) {
        if (lqTruthValue(model.isnew))
            text.append(newerIconText(context));
        return text;
    }
    const auto entry = levelEntry(context, model.level);
    if (!entry)
        return text;
    // The colour goes on before the icon is appended, so its range is the name alone.
    text.addAttributes(colored(levelColor(entry->color)), 0, text.length());
    if (const auto icon = levelIconText(context, *entry))
        text.append(*icon);
    return text;
}

// Applies marks counted in the raw message to a text that changes length as icons go in and level
// markers come out. Each valid colour mark is handled together with what follows it: its range is
// coloured, icons waiting at or past its end go in, and a level marker starting exactly at its end
// gives way to that level's icon.
ui::AttributedString LQLiveChatRenderer::createContentAttributedStringWithModel(
    const RoomChatModel &model, const LQLiveChatRenderContext &context)
{
    ui::AttributedString text = createAttributedStringForString(model.msg);
    if (text.isEmpty())
        return text;
    std::vector<LevelMarker> markers = matchLevelStringWithModel(model);
    std::vector<ImageMark> pending;
    for (int i = 0; i < model.imgMark.size(); ++i) {
        bool ok = false;
        const int index = model.imgMark.at(i).toString().toInt(&ok);
        // An index of -1 is below the end of every range and is refused by insertImageMark(), so
        // an unreadable mark inserts nothing. A missing type becomes an empty kind, which is
        // refused as well.
        pending.push_back({ ok ? index : -1,
            i < model.imgType.size() ? model.imgType.at(i).toString() : QString() });
    }
    if (model.mark.isEmpty() || model.color.isEmpty()) {
        for (const ImageMark &mark : pending)
            insertImageMark(text, mark, context);
        return text;
    }
    // From the last mark to the first, so that what is inserted or removed
    // behind a mark never moves the marks before it.
    const int length = int(model.msg.size());
    for (int k = int(model.mark.size()) - 1; k >= 0; --k) {
        // Checked against the raw message's length, not that of the text, which icons may already
        // have lengthened.
        const auto range = parseRange(model.mark.at(k), length);
        if (!range || k >= model.color.size())
            continue; // a malformed mark, or one without its colour
        const auto [first, count] = *range;
        const int end = first + count;
        int insertedAtEnd = 0;
        for (auto it = pending.begin(); it != pending.end();) {
            // With marks "0-2" and "10-12", an icon at 5 waits while the end is 13 and goes in
            // when the end is 3. The text before 10 is still unmoved then, so 5 is still its right
            // place.
            if (it->index >= end) {
                // Icons placed exactly at the end push the level marker back by one character
                // each, so they are counted for the removal below.
                if (insertImageMark(text, *it, context) && it->index == end)
                    ++insertedAtEnd;
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
        text.addAttributes(
            colored(LQColor::colorWithHex(model.color.at(k).toString())), first, count);
        const auto marker = std::find_if(
            markers.begin(), markers.end(), [end](const LevelMarker &m) { return m.start == end; });
        if (marker == markers.end())
            continue;
        const LevelMarker found = *marker;
        markers.erase(marker);
        // For "Bob#LV:12# hi" with mark "0-2" and a new-user icon at 3, that icon now stands at 3
        // and the marker at 4, so 7 characters go from 4. The level icon then goes in at 3, ahead
        // of the new-user icon.
        text.replace(end + insertedAtEnd, found.length, {});
        // For level 0 or one not in the table, the marker is still gone, no icon comes in and the
        // range keeps the mark's colour.
        const auto entry = found.level.toInt() > 0 ? levelEntry(context, found.level) : nullptr;
        if (!entry)
            continue;
        if (const auto icon = levelIconText(context, *entry))
            text.replace(end, 0, *icon);
        // The level's colour replaces the mark's own, set above. The icon went in at the end of
        // the range, so first and count still cover the same characters.
        text.addAttributes(colored(levelColor(entry->color)), first, count);
        // A black level whitens the whole text, including colours set by marks further on. Marks
        // before this one are handled afterwards and still set theirs.
        if (entry->color == kBlackHex)
            text.addAttributes(colored(Qt::white), 0, text.length());
    }
    return text;
}

ui::AttributedString LQLiveChatRenderer::createSystemWarningAttributedStringWithModel(
    const RoomChatModel &model, const LQLiveChatRenderContext &context)
{
    ui::AttributedString text = createAttributedStringForString(model.msg);
    // A tip stored as plain text carries no marks, so the message stays in the base style.
    if (context.roomTip.typeId() != QMetaType::QVariantMap)
        return text;
    const QVariantMap tips = context.roomTip.toMap().value(QStringLiteral("tips")).toMap();
    const QVariantList marks = tips.value(QStringLiteral("mark")).toList();
    const QVariantList colors = tips.value(QStringLiteral("color")).toList();
    // Nothing is inserted here, so positions never shift and the marks can run forwards; where two
    // overlap, the later colour wins. Missing tips, marks or colours read as empty lists and end
    // the loop at once.
    for (int i = 0; i < marks.size() && i < colors.size(); ++i) {
        if (const auto range = parseRange(marks.at(i), text.length()))
            text.addAttributes(colored(LQColor::colorWithHex(colors.at(i).toString())),
                range->first, range->second);
    }
    return text;
}

ui::AttributedString LQLiveChatRenderer::transformModelIntoAttributedString(
    const RoomChatModel *model, const LQLiveChatRenderContext &context)
{
    if (!model)
        return {};
    // Notices and system rows return without a nickname or colon; other types go on to the code
    // below.
    switch (model->typeValue()) {
    case RoomChatModel::kRulesNotice:
        return createSystemWarningAttributedStringWithModel(*model, context);
    case RoomChatModel::kArrival:
    case RoomChatModel::kSystemRow:
        return createContentAttributedStringWithModel(*model, context);
    default:
        break;
    }
    ui::AttributedString text = createNicknameAttributedStringWithModel(*model, context);
    // Without a nickname there is no colon either, and the line starts with its content.
    if (!text.isEmpty())
        text.append(createAttributedStringForString(kColon));
    text.append(createContentAttributedStringWithModel(*model, context));
    return text;
}

ui::TextStyle LQLiveChatRenderer::textStyle()
{
    thread_local const ui::TextStyle style { .font = ui::Font::system(kFontSize),
        .color = Qt::white,
        .numberOfLines = 0,
        .lineBreakMode = ui::LineBreakMode::WordWrap };
    return style;
}

qreal LQLiveChatRenderer::textWidth()
{
    // Read from the screen at each call; a layout made earlier keeps the width it was given.
    return ui::Screen::main().bounds().width() * kTextWidthShare - kTextWidthInset;
}

LQLiveChatRenderedLine LQLiveChatRenderer::measure(const ui::AttributedString &text)
{
    LQLiveChatRenderedLine line;
    line.text = text;
    line.layout = layout(text);
    // An empty text has no layout, and its width and height stay 0.
    if (line.layout) {
        line.width = line.layout->size().width();
        line.height = line.layout->size().height();
    }
    return line;
}

std::shared_ptr<const ui::TextLayout> LQLiveChatRenderer::layout(const ui::AttributedString &text)
{
    // No line reaches the 10000-point bound of the measuring box, so the
    // layout is unbounded in height. Not made in one block with its count: a
    // line points at its layout weakly, which would keep the whole block.
    return text.isEmpty()
        ? nullptr
        : std::shared_ptr<const ui::TextLayout>(new ui::TextLayout(text, textStyle(), textWidth()));
}

LQLiveChatRenderedLine LQLiveChatRenderer::render(
    const RoomChatModel &model, const LQLiveChatRenderContext &context)
{
    return measure(transformModelIntoAttributedString(&model, context));
}
