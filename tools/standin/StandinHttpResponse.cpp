/*
 * Builds the text that precedes a response body, and the short plain-text answers used for errors.
 * The status phrase serves both as the end of the status line and as an error's body, and an
 * unlisted status reads "Error".
 */
#include "StandinHttpResponse.h"

namespace
{

QByteArray reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 206:
        return "Partial Content";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 413:
        return "Payload Too Large";
    case 416:
        return "Range Not Satisfiable";
    default:
        return "Error";
    }
}

} // namespace

StandinHttpResponse StandinHttpResponse::error(int status)
{
    StandinHttpResponse response;
    response.status = status;
    response.contentType = "text/plain";
    response.body = reason(status);
    return response;
}

QByteArray StandinHttpResponse::head() const
{
    QByteArray text = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status) + "\r\n";
    text += "Content-Type: " + contentType + "\r\n";
    // The length is that of the full body even when cutAfterBytes is set, so a client can tell
    // that a cut download is incomplete.
    text += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    for (const auto &[name, value] : headers)
        text += name + ": " + value + "\r\n";
    // The second line break is the blank line that ends the head, so extra headers must be added
    // before it.
    text += "Connection: close\r\n\r\n";
    return text;
}
