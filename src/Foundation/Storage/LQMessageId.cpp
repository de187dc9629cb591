/*
 * Joins the parts as text and hashes them; the random 0 to 99999 tells apart ids one sender makes
 * within the same millisecond.
 */
#include "LQMessageId.h"

#include "RunLoop.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

QString LQMessageId::make(const QString &uid, const QString &deviceId)
{
    const QString text = uid + deviceId + QString::number(platform::RunLoop::main().epochMs())
        + QString::number(QRandomGenerator::global()->bounded(100'000u));
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}
