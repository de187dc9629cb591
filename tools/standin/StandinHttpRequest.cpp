/*
 * Turns the raw head and body of an HTTP request into the fields the handlers read. parse() splits
 * the request line and headers first, then chooses a body parser by content type. Query values,
 * form fields and multipart text fields all end in params, where a later one replaces an earlier
 * one of the same name; file parts go to parts.
 */
#include "StandinHttpRequest.h"

#include <QUrl>

namespace
{

// The '=' belongs to the match and the piece must start with the key, so asking for "name" does
// not hit "filename=". From the header form-data; name="a" it returns a, without the quotes.
QByteArray headerParameter(const QByteArray &header, const QByteArray &key)
{
    const QList<QByteArray> pieces = header.split(';');
    for (QByteArray piece : pieces) {
        piece = piece.trimmed();
        if (!piece.startsWith(key + '='))
            continue;
        QByteArray value = piece.mid(key.size() + 1);
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

} // namespace

bool StandinHttpRequest::parse(const QByteArray &head, const QByteArray &requestBody)
{
    // Lines are split at the line feed alone; trimming each one then removes the carriage return.
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3)
        return false;
    method = QString::fromLatin1(requestLine.at(0));
    const QUrl url(QString::fromUtf8(requestLine.at(1)));
    path = url.path(QUrl::FullyDecoded);
    while (path.startsWith('/'))
        path.remove(0, 1);
    query = QUrlQuery(url);
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const int colon = line.indexOf(':');
        // Lines without a colon, or with nothing before it, are skipped and do not fail the
        // request.
        if (colon <= 0)
            continue;
        headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    body = requestBody;
    // Query values go in before the body is parsed, so a body field of the same name wins.
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded))
        params.insert(key, value);
    const QByteArray type = header("content-type");
    if (type.startsWith("application/x-www-form-urlencoded"))
        parseForm(body);
    else if (type.startsWith("multipart/form-data"))
        parseMultipart(headerParameter(type, "boundary"));
    return true;
}

void StandinHttpRequest::parseForm(const QByteArray &text)
{
    for (const QByteArray &pair : text.split('&')) {
        if (pair.isEmpty())
            continue;
        const int eq = pair.indexOf('=');
        // Plus signs become spaces before percent-decoding. In the other order an encoded plus,
        // "%2B", would turn into a space too.
        auto decode
            = [](QByteArray part) { return QUrl::fromPercentEncoding(part.replace('+', ' ')); };
        params.insert(decode(pair.left(eq)), eq < 0 ? QString() : decode(pair.mid(eq + 1)));
    }
}

void StandinHttpRequest::parseMultipart(const QByteArray &boundary)
{
    // An empty boundary would make the delimiter a bare "--", which can occur anywhere in the
    // data.
    if (boundary.isEmpty())
        return;
    const QByteArray delimiter = "--" + boundary;
    qsizetype pos = body.indexOf(delimiter);
    while (pos >= 0) {
        // pos now stands just behind a delimiter; two dashes there mark the closing one.
        pos += delimiter.size();
        if (body.mid(pos, 2) == "--")
            break;
        const qsizetype headEnd = body.indexOf("\r\n\r\n", pos);
        // The line break ahead of a delimiter belongs to the delimiter, so it is part of the
        // search and stays out of the data.
        const qsizetype next = body.indexOf("\r\n" + delimiter, headEnd);
        // A part cut short ends the loop; the parts read before it are kept and parse() still
        // answers true.
        if (headEnd < 0 || next < 0)
            break;
        QMap<QByteArray, QByteArray> partHeaders;
        for (const QByteArray &line : body.mid(pos, headEnd - pos).split('\n')) {
            const int colon = line.indexOf(':');
            if (colon > 0)
                partHeaders.insert(
                    line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        // The 4 is the blank line's length: with headEnd at 100 and next at 150, the data is the
        // 46 bytes from 104 to 149.
        const QByteArray data = body.mid(headEnd + 4, next - headEnd - 4);
        const QByteArray disposition = partHeaders.value("content-disposition");
        const QString name = QString::fromUtf8(headerParameter(disposition, "name"));
        if (disposition.contains("filename=")) {
            parts.append({ name, QString::fromUtf8(headerParameter(disposition, "filename")),
                QString::fromUtf8(partHeaders.value("content-type")), data });
        } else {
            params.insert(name, QString::fromUtf8(data));
        }
        // Skipping the line break puts pos on the next delimiter, where the loop expects it.
        pos = next + 2;
    }
}
