#include "LQGiftDataModel.h"

#include <QRegularExpression>

namespace
{

// Blanks, an optional sign and digits, then anything: how the server's
// numeric texts were always read.
const QRegularExpression &leadingNumber(bool decimal)
{
    static const QRegularExpression integer(QStringLiteral("^\\s*([+-]?\\d+)"));
    static const QRegularExpression real(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+))"));
    return decimal ? real : integer;
}

} // namespace

qint64 LQGiftDataModel::integerValue(const QString &text)
{
    const QRegularExpressionMatch match = leadingNumber(false).match(text);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    const qint64 value = match.captured(1).toLongLong(&ok);
    // Past the 64-bit range: the nearest end, as a saturating reader would.
    if (!ok)
        return match.captured(1).startsWith(QLatin1Char('-')) ? std::numeric_limits<qint64>::min()
                                                              : std::numeric_limits<qint64>::max();
    return value;
}

double LQGiftDataModel::priceDecimal() const
{
    const QRegularExpressionMatch match = leadingNumber(true).match(price);
    return match.hasMatch() ? match.captured(1).toDouble() : 0.0;
}
