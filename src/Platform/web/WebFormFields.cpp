/*
 * Replaces the input tags of an HTML text with img tags whose pictures it paints and registers in
 * the document. drawn() copies the text between matches, reads each tag's attributes by pattern
 * and gives each picture its own resource name. The returned HTML has to be shown by that same
 * document, since the names resolve there.
 */
#include "WebFormFields.h"

#include "Font.h"
#include "MappedPixels.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>

namespace ui
{

namespace
{

constexpr int kFieldHeightPx = 30;
constexpr int kFieldWidthPx = 180;
constexpr int kCharWidthPx = 9; // a field's "size" counts characters of about this width
constexpr int kPaddingPx = 8;
constexpr int kFontPixelSize = 15;
constexpr qreal kRadiusPx = 4;
const QColor kBorder(0xCC, 0xCC, 0xCC);
const QColor kValue(0x21, 0x22, 0x23);
const QColor kPlaceholder(0xAA, 0xAA, 0xAA);
const QColor kButton(0xF4, 0xF4, 0xF4);
const QString kScheme = QStringLiteral("lq-field");

// Takes a double-quoted, single-quoted or bare value, in groups 1 to 3. The name must follow the
// start or a space, so "data-type" is not read as "type".
QString attribute(const QString &tag, const QString &name)
{
    const QRegularExpression pattern(
        QStringLiteral(R"re((?:^|\s)%1\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+)))re")
            .arg(QRegularExpression::escape(name)),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(tag);
    if (!match.hasMatch())
        return {};
    for (int group = 1; group <= 3; ++group)
        if (match.capturedStart(group) >= 0)
            return match.captured(group);
    return {};
}

// An attribute's text with its character references resolved.
QString unescaped(const QString &text)
{
    return QTextDocumentFragment::fromHtml(text).toPlainText();
}

QImage fieldPicture(const QString &text, bool placeholder, bool button, int widthPx)
{
    QImage image = blankImage(QSize(widthPx, kFieldHeightPx));
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    p.setPen(QPen(kBorder, 1));
    p.setBrush(button ? kButton : QColor(Qt::white));
    // The half-pixel inset puts the one-pixel border on whole pixels, keeping its straight edges
    // sharp and inside the image.
    p.drawRoundedRect(QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadiusPx, kRadiusPx);
    QFont font = Font::system(kFontPixelSize);
    font.setPixelSize(kFontPixelSize);
    p.setFont(font);
    p.setPen(placeholder ? kPlaceholder : kValue);
    const QRectF box = QRectF(image.rect()).adjusted(kPaddingPx, 0, -kPaddingPx, 0);
    // Text too long for the box ends in an ellipsis; a field 180 wide leaves 164 after the padding
    // on both sides.
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, box.width());
    p.drawText(box, (button ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter), shown);
    return image;
}

} // namespace

QString WebFormFields::drawn(const QString &html, QTextDocument &document)
{
    // A tag ends at its first '>', so attribute values must carry theirs escaped, as WebHtmlBounds
    // writes them.
    static const QRegularExpression input(
        QStringLiteral(R"(<input\b([^>]*)>)"), QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype from = 0;
    int serial = 0;
    for (auto it = input.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += html.mid(from, match.capturedStart() - from);
        // Moved past the tag before its type is looked at, so the types skipped below disappear
        // from the output.
        from = match.capturedEnd();
        const QString tag = match.captured(1);
        const QString type = attribute(tag, QStringLiteral("type")).toLower();
        if (type == QLatin1String("hidden") || type == QLatin1String("checkbox")
            || type == QLatin1String("radio") || type == QLatin1String("file"))
            continue;
        // A missing or unlisted type counts as a text field.
        const bool button = type == QLatin1String("submit") || type == QLatin1String("button");
        const QString value = unescaped(attribute(tag, QStringLiteral("value")));
        const QString hint = unescaped(attribute(tag, QStringLiteral("placeholder")));
        const bool secret = type == QLatin1String("password");
        const int size = attribute(tag, QStringLiteral("size")).toInt();
        // A size of 20 gives 20 * 9 + 2 * 8 = 196 pixels; a missing, zero or unreadable size gives
        // the default width.
        const int width = size > 0 ? size * kCharWidthPx + 2 * kPaddingPx : kFieldWidthPx;
        // A password's value shows as one bullet for each character.
        const QString text = secret ? QString(value.size(), QChar(0x2022)) : value;
        // The serial keeps names apart within one call and starts again at 0 in the next.
        const QUrl name(QStringLiteral("%1:%2").arg(kScheme).arg(serial++));
        document.addResource(QTextDocument::ImageResource, name,
            fieldPicture(text.isEmpty() ? hint : text, text.isEmpty(), button, width));
        out += QStringLiteral(R"(<img src="%1" width="%2" height="%3">)")
                   .arg(name.toString())
                   .arg(width)
                   .arg(kFieldHeightPx);
    }
    out += html.mid(from);
    return out;
}

} // namespace ui
