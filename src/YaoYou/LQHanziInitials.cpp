/*
 * Serves initials lookups from one byte array, which is read from disk on first use and then kept
 * for the life of the process.
 */
#include "LQHanziInitials.h"

#include "Log.h"

#include <QFile>

namespace
{

QByteArray loadTable()
{
    const QString fromEnv = qEnvironmentVariable("LQ_RESOURCES_DIR");
    const QString dir = fromEnv.isEmpty() ? QStringLiteral(LQ_RESOURCES_DIR) : fromEnv;
    QFile file(dir + QStringLiteral("/data/HanziInitials.bin"));
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // This check lets hanziInitialLetter index without a bounds test: U+9FA6 reads offset 20902,
    // the last of 20903 bytes.
    if (bytes.size() != LQHanziInitials::kTableSize) {
        // Without it every ideograph adds nothing to an initials string.
        LQLog(QStringLiteral("--->拼音首字母表缺失或损坏 (%1 字节)").arg(bytes.size()));
        return {};
    }
    return bytes;
}

} // namespace

const QByteArray &LQHanziInitials::table()
{
    // A failed load is kept too, as an empty array, so the file is not tried again.
    static const QByteArray loaded = loadTable();
    return loaded;
}

signed char LQHanziInitials::hanziInitialLetter(char16_t unit)
{
    if (unit >= kFirst && unit <= kLast) {
        const QByteArray &bytes = table();
        return bytes.isEmpty() ? 0 : static_cast<signed char>(bytes.at(unit - kFirst));
    }
    return static_cast<signed char>(unit & 0xFF);
}
