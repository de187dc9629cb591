/*
 * Converts between variant values, JSON text, hashes and Base64. Text output for maps and lists
 * goes through writeJson, which calls itself for nested values; percentDecodedValue walks the same
 * kinds of containers to undo escapes. The public methods hold no state between calls, and they
 * check for empty input first where it would count as a failure, answering with an empty string or
 * an invalid QVariant. The Base64 pair shares one alphabet for both directions.
 */
#include "Conversions.h"

#include "Check.h"
#include "Log.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLocale>
#include <QStringDecoder>

#include <cstring>

namespace
{

// A character's position is its six-bit value: encoding indexes the array, decoding searches it.
constexpr char kBase64Alphabet[]
    = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

QString numberText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        // Reached for a flag passed alone to stringWithObject; inside JSON, writeJson writes true
        // or false itself.
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float:
        // The shortest digits that read back as the same double, so 0.1 stays "0.1".
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        return value.toString();
    }
}

QString jsonQuoted(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\b':
            out += QLatin1String("\\b");
            break;
        case '\f':
            out += QLatin1String("\\f");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

// Writes the layout that squeezing a two-blank pretty print gives (members of
// the top level flush, each deeper level two blanks more), but token by token,
// so that no text value is ever touched.
void writeJson(const QVariant &value, int level, QString &out)
{
    // Depths 0 and 1 give no blanks, depth 2 gives two. No line breaks are written: a map b = 1
    // inside a map under a comes out as {"a":{  "b":1}}.
    const auto indent
        = [](int depth) { return QString(qMax(0, 2 * (depth - 1)), QLatin1Char(' ')); };
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        const QVariantMap map = value.toMap(); // a hash comes out sorted by key too
        out += QLatin1Char('{');
        bool first = true;
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (!first)
                out += QLatin1Char(',');
            first = false;
            out += indent(level + 1) + jsonQuoted(it.key()) + QLatin1Char(':');
            writeJson(it.value(), level + 1, out);
        }
        // An empty map stays "{}" at any depth, without blanks inside.
        if (!map.isEmpty())
            out += indent(level);
        out += QLatin1Char('}');
        return;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        const QVariantList list = value.toList();
        out += QLatin1Char('[');
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (i > 0)
                out += QLatin1Char(',');
            out += indent(level + 1);
            writeJson(list.at(i), level + 1, out);
        }
        if (!list.isEmpty())
            out += indent(level);
        out += QLatin1Char(']');
        return;
    }
    // Must stand before the default branch, where isNumber would take a flag and write 1 or 0.
    case QMetaType::Bool:
        out += value.toBool() ? QLatin1String("true") : QLatin1String("false");
        return;
    default:
        if (Check::isNullWithObject(value))
            out += QLatin1String("null");
        else if (Check::isNumber(value))
            out += numberText(value);
        else
            out += jsonQuoted(value.toString());
    }
}

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "%" and two hexadecimal digits become their byte; any other "%" stays.
QString percentDecoded(const QString &text)
{
    if (!text.contains(QLatin1Char('%')))
        return text;
    // Works on bytes because one character can span several escapes: "%E4%B8%AD" is three bytes
    // and one character.
    const QByteArray in = text.toUtf8();
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        // The size test comes before both digit reads. A failed first digit makes low negative as
        // well, so the single check below covers "100%" and "%zz", which stay as they are.
        const int high = in[i] == '%' && i + 2 < in.size() ? hexDigitValue(in[i + 1]) : -1;
        const int low = high >= 0 ? hexDigitValue(in[i + 2]) : -1;
        if (low < 0) {
            out += in[i];
            continue;
        }
        out += char(high << 4 | low);
        // Skips the two digits. Decoded bytes are not scanned again, so "%2541" becomes "%41" and
        // not "A".
        i += 2;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(out);
    // Escapes that do not form valid UTF-8, such as "%FF", give back the whole text undecoded.
    return decoder.hasError() ? text : decoded;
}

QVariant percentDecodedValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        const QVariantMap map = value.toMap();
        QVariantMap decoded;
        // Keys are decoded too. If two become equal, the one later in key order wins: "a%62" and
        // "ab" keep the value of "ab".
        for (auto it = map.begin(); it != map.end(); ++it)
            decoded.insert(percentDecoded(it.key()), percentDecodedValue(it.value()));
        return decoded;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QVariantList decoded;
        for (const QVariant &item : value.toList())
            decoded << percentDecodedValue(item);
        return decoded;
    }
    case QMetaType::QString:
        return percentDecoded(value.toString());
    default:
        return value;
    }
}

} // namespace

QString Conversions::stringWithObject(const QVariant &value)
{
    // Absent gives an empty string, while a JSON null gives a visible marker; callers can tell the
    // two apart.
    if (!value.isValid())
        return {};
    if (value.typeId() == QMetaType::Nullptr)
        return QStringLiteral("<null>");
    if (Check::isNumber(value))
        return numberText(value);
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QString out;
        writeJson(value, 0, out);
        return out;
    }
    default:
        return value.toString();
    }
}

QString Conversions::md5String(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    // The hash covers the text up to its first zero character, as for a C string: "ab", zero, "c"
    // hashes like "ab". The result is 32 lower-case hex digits.
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

QVariant Conversions::converToDictionaryWithJsonString(const QString &json)
{
    if (Check::isNull(json)) {
        LQLog(QStringLiteral("--->Json字符串转字典失败，Json字符串为空"));
        return {};
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || doc.isNull()) {
        LQLog(QStringLiteral("--->Json字符串转字典失败：%1 (offset %2)")
                  .arg(error.errorString())
                  .arg(error.offset));
        return {};
    }
    // A top-level array comes back as a list, so callers must check the kind. A parsed "{}" is a
    // valid empty map, unlike the invalid QVariant of a failure.
    return doc.isArray() ? QVariant(doc.array().toVariantList())
                         : QVariant(doc.object().toVariantMap());
}

bool Conversions::isJsonWithString(const QString &json)
{
    if (Check::isNull(json))
        return false;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    // Narrower than the parser above: arrays and "{}" are refused although they are valid JSON.
    return doc.isObject() && !doc.object().isEmpty();
}

QString Conversions::converToStringWithDictionary(const QVariant &dictionary)
{
    // An empty map gives an empty string here, where stringWithObject gives "{}".
    if (Check::isNullWithDictionary(dictionary)) {
        LQLog(QStringLiteral("--->字典转字符串失败，字典对象为空"));
        return {};
    }
    QString out;
    writeJson(dictionary, 0, out);
    return out;
}

QVariant Conversions::encodeUTF8WithDictionary(const QVariant &dictionary)
{
    if (Check::isNullWithDictionary(dictionary)) {
        LQLog(QStringLiteral("---将字典转换为UTF8格式失败, 字典对象为空"));
        return {};
    }
    // Replaces percent escapes in keys and texts at every depth; other values pass unchanged.
    // Hashes come back as maps and string lists as variant lists.
    return percentDecodedValue(dictionary);
}

void Conversions::printUTF8WithDict(const QVariant &dictionary)
{
    if (Check::isNullWithDictionary(dictionary))
        return;
    // Uses Qt's own indented writer, so the logged layout differs from that of writeJson.
    const QJsonDocument doc = QJsonDocument::fromVariant(dictionary.toMap());
    LQLog(QStringLiteral("--->PrintUTF8Dict:\n%1")
              .arg(QString::fromUtf8(doc.toJson(QJsonDocument::Indented)).trimmed()));
}

QString Conversions::base64EncodingWithLineLength(const QByteArray &data, quint32 lineLength)
{
    QString out;
    // Four characters for each started group of three bytes, plus room for a line break after each
    // group.
    out.reserve((data.size() + 2) / 3 * 4 + (lineLength ? data.size() / 3 + 2 : 0));
    quint32 lineCount = 0;
    for (qsizetype i = 0; i < data.size(); i += 3) {
        const qsizetype left = data.size() - i;
        // Packs up to three bytes into 24 bits, with zeros for missing ones. A lone "M" (0x4D)
        // gives 0x4D0000, whose first two six-bit parts are 19 and 16, so the output is "TQ==".
        const quint32 group = (quint8(data[i]) << 16) | (left > 1 ? quint8(data[i + 1]) << 8 : 0)
            | (left > 2 ? quint8(data[i + 2]) : 0);
        out += QLatin1Char(kBase64Alphabet[(group >> 18) & 63]);
        out += QLatin1Char(kBase64Alphabet[(group >> 12) & 63]);
        out += left > 1 ? QLatin1Char(kBase64Alphabet[(group >> 6) & 63]) : QLatin1Char('=');
        out += left > 2 ? QLatin1Char(kBase64Alphabet[group & 63]) : QLatin1Char('=');
        if (lineLength > 0) {
            lineCount += 4;
            // Breaks fall between groups, so a length of 6 gives lines of 8. A last group that
            // fills its line is followed by a break too.
            if (lineCount >= lineLength) {
                out += QLatin1Char('\n');
                lineCount = 0;
            }
        }
    }
    return out;
}

QByteArray Conversions::dataWithBase64EncodedString(const QString &text)
{
    QByteArray out;
    quint32 group = 0;
    int count = 0;
    // Checked over the whole text first, even past the padding, because the cast to char below
    // would turn U+0141 into "A".
    for (const QChar c : text) {
        if (c.unicode() > 0x7f)
            return {};
    }
    for (const QChar c : text) {
        const char ch = char(c.unicode());
        if (ch == '=')
            break;
        // The zero test is needed because strchr finds the terminator too, which would count as
        // position 64. Characters outside the alphabet are skipped, so the encoder's line breaks
        // do no harm.
        const char *at = ch ? std::strchr(kBase64Alphabet, ch) : nullptr;
        if (!at)
            continue;
        group = (group << 6) | quint32(at - kBase64Alphabet);
        if (++count == 4) {
            // Each cast keeps the low eight bits, so the shifts need no mask.
            out += char(group >> 16);
            out += char(group >> 8);
            out += char(group);
            group = 0;
            count = 0;
        }
    }
    // Only a group closed by "=" yields its partial bytes.
    const bool closedByPadding = text.contains(QLatin1Char('='));
    // Two characters hold 12 bits, of which the low four are filler: "TQ==" gives 0x4D0, and
    // shifted by 4 that is 0x4D, "M". One leftover character has too few bits for a byte and
    // yields nothing.
    if (closedByPadding && count == 2) {
        out += char(group >> 4);
    } else if (closedByPadding && count == 3) {
        // Three characters hold 18 bits: two bytes and two bits of filler.
        out += char(group >> 10);
        out += char(group >> 2);
    }
    return out;
}
