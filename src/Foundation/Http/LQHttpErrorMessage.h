#pragma once

#include <QString>
#include <QVariantMap>

// The text a user sees for a failed reply: the reply's own "msg" when it is
// not empty (a JSON null counts as empty), else the table's text for "code".
class LQHttpErrorMessage
{
public:
    static QString getErrorMessageWithDict(const QVariantMap &dict);
    // "未知错误" for a code the table does not know.
    static QString getErrorMessageWithCode(int code);
};
