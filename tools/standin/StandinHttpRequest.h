#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrlQuery>
#include <QVariantMap>

// One file part of a multipart request.
struct StandinUploadPart {
    QString name;
    QString fileName;
    QString contentType;
    QByteArray data;
};

// A parsed HTTP request as the stand-in's handlers see it.
struct StandinHttpRequest {
    QString method;
    QString path; // without the leading "/" and without the query
    QUrlQuery query;
    QMap<QByteArray, QByteArray> headers; // lower-case names
    QByteArray body;
    QVariantMap params; // query, form fields and multipart text fields
    QList<StandinUploadPart> parts;

    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }

    // Parses a complete head (request line and headers, without the blank
    // line) and body. False for a malformed head.
    bool parse(const QByteArray &head, const QByteArray &requestBody);

private:
    void parseForm(const QByteArray &text);
    void parseMultipart(const QByteArray &boundary);
};
