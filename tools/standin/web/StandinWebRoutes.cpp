/*
 * Serves HTML files from the seed directory's web folder as raw responses. A request under the
 * shared prefix names its file in the rest of the path, while a few pages have a fixed path tied
 * to a fixed file name. Both ways end in the same file reader, which answers 404 for a name it
 * refuses or cannot open. Two names under the prefix are redirects and never reach the disk.
 */
#include "StandinWebRoutes.h"

#include "StandinApi.h"

#include <QFile>
#include <QRegularExpression>

namespace
{

const QString kPrefix = QStringLiteral("web/");

StandinHttpResponse page(const StandinContext &context, const QString &name)
{
    // The name comes from the request path, so only letters, digits, underscores and hyphens may
    // stand before ".html". A slash or a second dot fails the match, which keeps the lookup inside
    // the web folder.
    static const QRegularExpression safeName(QStringLiteral("^[A-Za-z0-9_-]+\\.html$"));
    if (!safeName.match(name).hasMatch())
        return StandinHttpResponse::error(404);
    QFile file(context.seedDir + QStringLiteral("/web/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return StandinHttpResponse::error(404);
    StandinHttpResponse response;
    response.contentType = "text/html; charset=utf-8";
    response.body = file.readAll();
    return response;
}

} // namespace

void StandinWebRoutes::install(StandinApi &api, StandinContext &context)
{
    // The handlers hold the context by reference and run after install() has returned, so the
    // context must outlive the api.
    api.addPrefixHandler(
        kPrefix,
        [&context](const StandinHttpRequest &request) {
            const QString name = request.path.mid(kPrefix.size());
            if (name == QLatin1String("moved.html")) {
                StandinHttpResponse moved;
                moved.status = 302;
                moved.headers.append(
                    qMakePair(QByteArray("Location"), QByteArray("/web/about.html")));
                return moved;
            }
            if (name == QLatin1String("away.html")) {
                // Sends the visitor to another site with the query it came with.
                StandinHttpResponse away;
                away.status = 302;
                away.headers.append(qMakePair(QByteArray("Location"),
                    "http://elsewhere.invalid/landing?"
                        + request.query.query(QUrl::FullyEncoded).toUtf8()));
                return away;
            }
            return page(context, name);
        },
        StandinApi::Access::Open);
    // The drawer's store, help and game pages, the phone-binding page and the
    // live-management rules live at their own paths.
    const std::pair<const char *, const char *> fixedPages[]
        = { { "share/store.html", "store.html" }, { "app/help.html", "help.html" },
              { "mygame.html", "mygame.html" },
              { "withdraw/phone/readybind.html", "readybind.html" },
              { "regulation.html", "regulation.html" }, { "withdraw/coin.html", "coin.html" } };
    // The service agreement sits among the pictures ("comm/"), so it is an exact route.
    api.addRawHandler(
        QStringLiteral("comm/agreement.html"),
        [&context](
            const StandinHttpRequest &) { return page(context, QStringLiteral("agreement.html")); },
        StandinApi::Access::Open);
    // Each handler owns a QString of its file name, because the table is local and gone by the
    // time a request arrives.
    for (const auto &[path, name] : fixedPages) {
        api.addPrefixHandler(
            QString::fromLatin1(path),
            [&context, name = QString::fromLatin1(name)](
                const StandinHttpRequest &) { return page(context, name); },
            StandinApi::Access::Open);
    }
}
