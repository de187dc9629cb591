#include "Log.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>

#include <cctype>
#include <cstdio>

namespace platform
{

namespace
{

Log::Sink &sink()
{
    static Log::Sink s;
    return s;
}

const QString kMask = QStringLiteral("***");

// A key is secret when it is one of the list or ends in one as a word of its
// own: "userToken", "user_token", "USER-TOKEN", "token " (a padded JSON key);
// not "mytoken".
bool isSecretKey(const QString &padded)
{
    const QString key = padded.trimmed();
    for (const QString &word : Log::redactedKeys()) {
        if (!key.endsWith(word, Qt::CaseInsensitive))
            continue;
        const qsizetype at = key.size() - word.size();
        if (at == 0)
            return true;
        const QChar before = key[at - 1];
        if (before == '_' || before == '-' || before == '.'
            || (key[at].isUpper() && !before.isUpper()))
            return true;
    }
    return false;
}

// The end of the string literal that opens at `from` (a '"'), past its
// closing quote; text.size() when it never closes.
qsizetype stringEnd(const QString &text, qsizetype from)
{
    for (qsizetype i = from + 1; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i + 1;
    }
    return text.size();
}

// The end of a value that starts at `from`: a string, a bracketed block or
// a bare word.
qsizetype valueEnd(const QString &text, qsizetype from)
{
    if (from >= text.size())
        return from;
    if (text[from] == '"')
        return stringEnd(text, from);
    if (text[from] == '{' || text[from] == '[') {
        int depth = 0;
        for (qsizetype i = from; i < text.size(); ++i) {
            if (text[i] == '"') {
                i = stringEnd(text, i) - 1;
            } else if (text[i] == '{' || text[i] == '[') {
                ++depth;
            } else if ((text[i] == '}' || text[i] == ']') && --depth == 0) {
                return i + 1;
            }
        }
        return text.size();
    }
    qsizetype i = from;
    while (i < text.size() && !text[i].isSpace() && !QStringLiteral(",;&}])\"").contains(text[i]))
        ++i;
    return i;
}

QString unescapeJson(const QString &literal)
{
    const QJsonDocument doc = QJsonDocument::fromJson('[' + literal.toUtf8() + ']');
    return doc.isArray() && doc.array().size() == 1 ? doc.array().first().toString() : QString();
}

QString escapeJson(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(2, array.size() - 4)); // inside ["..."]
}

QString redactText(const QString &text, int depth);
// Walks JSON-ish text: the value after a secret "key": goes whole; every
// other string is redacted inside (a frame logged as JSON in JSON).
QString redactJsonish(const QString &text, int depth)
{
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != '"') {
            out += text[i++];
            continue;
        }
        const qsizetype end = stringEnd(text, i);
        const QString literal = text.mid(i, end - i);
        qsizetype next = end;
        while (next < text.size() && text[next].isSpace())
            ++next;
        if (next < text.size() && (text[next] == ':' || text[next] == '=')) {
            const QString key = unescapeJson(literal);
            if (isSecretKey(key)) {
                qsizetype value = next + 1;
                // "key" => "value", as scripts print a hash.
                if (text[next] == '=' && value < text.size() && text[value] == '>')
                    ++value;
                while (value < text.size() && text[value].isSpace())
                    ++value;
                out += text.mid(i, value - i) + '"' + kMask + '"';
                i = valueEnd(text, value);
                continue;
            }
            out += literal;
        } else {
            const QString content = unescapeJson(literal);
            const QString redacted = content.isNull() ? content : redactText(content, depth + 1);
            out += redacted == content ? literal : '"' + escapeJson(redacted) + '"';
        }
        i = end;
    }
    return out;
}

// Replaces capture group `value` of every match whose group `key` is secret.
QString maskMatches(const QString &text, const QRegularExpression &pattern, int key, int value)
{
    QString out;
    qsizetype copied = 0;
    auto it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // A value looked ahead at may be the key of the next match.
        if (m.capturedStart(value) < copied)
            continue;
        QString bare = m.captured(value);
        bare.remove('\\').remove('"');
        // A key may come escaped ("to%6Ben=").
        const QString name = QUrl::fromPercentEncoding(m.captured(key).toUtf8());
        if (!isSecretKey(name) || bare.isEmpty() || bare == kMask)
            continue;
        out += text.mid(copied, m.capturedStart(value) - copied) + kMask;
        copied = m.capturedEnd(value);
    }
    return out + text.mid(copied);
}

bool isEscapeAt(const QString &text, qsizetype i)
{
    return text[i] == '%' && i + 2 < text.size() && isxdigit(text[i + 1].unicode())
        && isxdigit(text[i + 2].unicode());
}

// What an escaped run may hold besides escapes.
bool isRunCharacter(QChar c)
{
    return (c.unicode() < 128 && c.isLetterOrNumber()) || QStringView(u"._~*+-").contains(c);
}

// Every run of escaped text ("token%3Dabc", "%7B%22pwd%22...") is read
// decoded; a run whose reading gives a secret away is written again from the
// redacted reading.
QString redactPercentEncoded(const QString &text, int depth)
{
    QString out;
    qsizetype copied = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!isEscapeAt(text, i)) {
            ++i;
            continue;
        }
        qsizetype begin = i;
        while (begin > copied && isRunCharacter(text[begin - 1]))
            --begin;
        while (i < text.size() && (isEscapeAt(text, i) || isRunCharacter(text[i])))
            i += text[i] == '%' ? 3 : 1;
        const QString decoded = QUrl::fromPercentEncoding(text.mid(begin, i - begin).toUtf8());
        const QString redacted = redactText(decoded, depth + 1);
        if (redacted == decoded)
            continue;
        out += text.mid(copied, begin - copied)
            + QString::fromLatin1(QUrl::toPercentEncoding(redacted, "*"));
        copied = i;
    }
    return copied == 0 ? text : out + text.mid(copied);
}

QString redactText(const QString &text, int depth)
{
    if (depth > 8)
        return kMask;
    // A value: a double- or single-quoted text, else what runs up to a stop.
    static const QString quoted = QStringLiteral("\"(?:[^\"\\\\]|\\\\.)*\"|'(?:[^'\\\\]|\\\\.)*'");
    // key=value (forms and queries) and key = value; (property lists)
    static const QRegularExpression form(
        QStringLiteral("(?<![\\w%-])([\\w%-]+)\\s*=\\s*(%1|[^&\\s\";]*)").arg(quoted));
    // key: value (debug lines and headers), 'key': value (single-quoted JSON),
    // also with a full-width colon
    static const QRegularExpression colon(QStringLiteral(
        "(?<![\\w\"\\\\-])'?([A-Za-z][\\w-]*)'?\\s*[:\uFF1A]\\s*(%1|[^\\s,;&}\\])\"]+)")
                                              .arg(quoted));
    // An HTTP header's credentials, with their scheme: "Authorization: Bearer
    // abc", also written as a form ("authorization=Basic abc")
    static const QRegularExpression authorization(
        QStringLiteral("(?<![\\w-])((?:proxy-)?authorization)\\s*[:=]\\s*((?:[a-z][\\w-]*[ \\t]+)?"
                       "[^\\s,;&\"]+)"),
        QRegularExpression::CaseInsensitiveOption);
    // Strings of a list in order, a key and then its value: QList("pwd",
    // "abc"), also as variants: QList(QVariant(QString, "pwd"), QVariant(QString, "abc"))
    static const QRegularExpression list(QStringLiteral(
        "(?:^|[(\\[,])\\s*(?:QVariant\\([\\w:<>]+,\\s*)?\"([^\"\\\\]*)\"\\)?(?=\\s*,\\s*"
        "(?:QVariant\\([\\w:<>]+,\\s*)?(\"(?:[^\"\\\\]|\\\\.)*\"|[-\\w.]+(?=\\))))"));
    // The user and password of an address: https://user:pass@host/
    static const QRegularExpression userinfo(
        QStringLiteral("\\b([A-Za-z][\\w+.-]*://)[^/?#@\\s\"'<>]+@"));
    // A path's step after a key: /token/abc
    static const QRegularExpression path(QStringLiteral("/([\\w-]+)(?=/([^/?#\\s&;,\"'<>]+))"));
    // JSON escaped for HTML: {&quot;token&quot;:&quot;abc&quot;}
    static const QRegularExpression htmlJson(QStringLiteral(
        "&quot;([^&\"]*)&quot;\\s*:\\s*(&quot;(?:(?!&quot;).)*&quot;|[^,}\\]\\s&]+)"));
    // A key and its value as words of a sentence: "verifycode 482913" (the
    // value looked ahead at, so that each word is also tried as a key)
    static const QRegularExpression bare(QStringLiteral(
        "(?<![\\w%\"'-])([A-Za-z][\\w-]*)(?=[ \\t]+([A-Za-z0-9][^\\s&;,\"'<>(){}\\[\\]]*))"));
    // <key>token</key> <string>abc</string> (XML property lists)
    static const QRegularExpression plist(
        QStringLiteral("<key>\\s*([^<]*?)\\s*</key>\\s*<(\\w+)>([^<]*)</\\2>"));
    // A multipart body's part: name="token", its other headers, a blank line,
    // then the value (line breaks as they are or written as \r\n).
    static const QRegularExpression multipart(QStringLiteral(
        "\\bname=\"([^\"]*)\"[^\\r\\n\\\\]*(?:(?:\\r?\\n|\\\\r\\\\n|\\\\n)[^\\r\\n\\\\]+)*"
        "(?:\\r?\\n|\\\\r\\\\n|\\\\n){2}((?:(?!\\\\r|\\\\n)[^\\r\\n])*)"));
    // ("key", QVariant(QString, "value")) in a Qt debug map
    static const QRegularExpression debugMap(
        QStringLiteral("\\(\"([^\"\\\\]*)\",\\s*QVariant\\([\\w:<>]+,\\s*(\"(?:[^\"\\\\]|\\\\.)*\"|"
                       "[^()]*)\\)\\)"));
    // \"key\":\"value\" with escapes left over outside any whole string
    static const QRegularExpression escaped(QStringLiteral(
        "(\\\\+)\"([\\w-]+)\\1\"\\s*:\\s*((?:\\1\"(?:(?!\\1\").)*\\1\")|[^,}\\]\\s\\\\]+)"));
    QString out = redactPercentEncoded(text, depth);
    out.replace(userinfo, QStringLiteral("\\1") + kMask + '@');
    out = maskMatches(out, multipart, 1, 2);
    out = maskMatches(out, plist, 1, 3);
    out = maskMatches(out, debugMap, 1, 2);
    out = redactJsonish(out, depth);
    out = maskMatches(out, escaped, 2, 3);
    out = maskMatches(out, htmlJson, 1, 2);
    out = maskMatches(out, list, 1, 2);
    out = maskMatches(out, path, 1, 2);
    // Before the form: its value stops at the space after the scheme.
    out = maskMatches(out, authorization, 1, 2);
    out = maskMatches(out, form, 1, 2);
    out = maskMatches(out, colon, 1, 2);
    out = maskMatches(out, bare, 1, 2);
    return out;
}

QVariant redactValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
        return Log::redact(value.toMap());
    case QMetaType::QVariantList: {
        QVariantList list = value.toList();
        for (QVariant &item : list)
            item = redactValue(item);
        return list;
    }
    case QMetaType::QString:
        return Log::redact(value.toString());
    default:
        return value;
    }
}

} // namespace

const QStringList &Log::redactedKeys()
{
    // verifycode and answer carry texted passwords and reset codes.
    static const QStringList keys { "token", "pwd", "newpwd", "password", "idnumber", "realname",
        "drivertoken", "rsaprivate", "appsecret", "verifycode", "answer", "authorization",
        "xtoken" };
    return keys;
}

QString Log::redact(const QString &text)
{
    return redactText(text, 0);
}

QVariantMap Log::redact(const QVariantMap &map)
{
    QVariantMap out = map;
    for (auto it = out.begin(); it != out.end(); ++it)
        it.value() = isSecretKey(it.key()) ? QVariant(kMask) : redactValue(it.value());
    return out;
}

void Log::setSink(Sink s)
{
    sink() = std::move(s);
}

void Log::write(const char *function, int line, const QString &message)
{
    const QString text = QStringLiteral("%1->Line:%2\n%3")
                             .arg(QString::fromUtf8(function))
                             .arg(line)
                             .arg(redact(message));
    if (sink()) {
        sink()(text);
        return;
    }
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

} // namespace platform
