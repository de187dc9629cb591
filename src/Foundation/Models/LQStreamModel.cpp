/*
 * Maps the code and number texts of a stream reply to a frame size, an encoder choice and
 * integers, with a fallback for unknown values.
 */
#include "LQStreamModel.h"

QSize LQStreamModel::videoSizeForCode(const QString &code)
{
    if (code == QLatin1String("2"))
        return { 960, 540 };
    if (code == QLatin1String("3"))
        return { 1280, 720 };
    return { 640, 360 };
}

LQStreamModel::Encoder LQStreamModel::encoderForCode(const QString &code)
{
    if (code == QLatin1String("0") || code == QLatin1String("2"))
        return Encoder::Hardware;
    if (code == QLatin1String("1"))
        return Encoder::Software;
    return Encoder::Auto;
}

int LQStreamModel::number(const QString &text)
{
    bool ok = false;
    // The whole text must be a number: " 30 " gives 30, "30fps" gives 0.
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}
