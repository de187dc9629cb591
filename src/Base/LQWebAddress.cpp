#include "LQWebAddress.h"

#include "LQCacheDataShare.h"
#include "LQHttpHelper.h"
#include "LQHttpManager.h"

#include <QUrl>
#include <QUrlQuery>

QString LQWebAddress::addressToLoad(const QString &webUrlString)
{
    QString address = webUrlString.trimmed();
    // The host is parsed: a service domain inside the path or the query of
    // another site's address earns it nothing.
    if (!LQHttpHelper::isServiceUrl(address))
        return address;
    auto *store = LQCacheDataShare::shareStore();
    if (const auto details = store->userDetailInfo(); details && !details->uid.isEmpty())
        address = withQueryItem(address, QStringLiteral("uid"), details->uid);
    if (const auto verify = store->userVerifyInfo(); verify && !verify->token.isEmpty())
        address = withQueryItem(address, QStringLiteral("token"), verify->token);
    return address;
}

QString LQWebAddress::withQueryItem(
    const QString &address, const QString &key, const QString &value)
{
    const QUrl url(address);
    if (QUrlQuery(url).queryItemValue(key, QUrl::FullyDecoded) == value)
        return address;
    // The item goes before a fragment, escaped like every request parameter.
    const qsizetype hash = address.indexOf('#');
    const QString fragment = hash < 0 ? QString() : address.mid(hash);
    const QString base = hash < 0 ? address : address.left(hash);
    return LQHttpManager::getHttUrl(base, { { key, value } }) + fragment;
}

LQWebAddress::SpecialLink LQWebAddress::specialLink(const QString &address)
{
    using Kind = SpecialLink::Kind;
    // The path only: a query or a fragment is anybody's to write.
    const QString path = QUrl(address).path();
    const auto idBetweenUnderscores = [&path]() {
        const QStringList pieces = path.split('_');
        return pieces.size() == 3 ? pieces.at(1) : QString();
    };
    if (path.endsWith(QLatin1String("_lockWx")))
        return { Kind::LockWx, {} };
    if (path.endsWith(QLatin1String("_zone")))
        return { Kind::Zone, idBetweenUnderscores() };
    if (path.endsWith(QLatin1String("_room")))
        return { Kind::Room, idBetweenUnderscores() };
    if (path.endsWith(QLatin1String("_recharge")))
        return { Kind::Recharge, {} };
    return {};
}
