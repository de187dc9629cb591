#include "LQYaoXinStyle.h"

#include "Log.h"

void LQYaoXinStyle::notThereYet(const QString &what)
{
    LQLog(QStringLiteral("--->%1: not there yet").arg(what));
}
