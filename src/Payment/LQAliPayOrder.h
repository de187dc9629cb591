#pragma once

#include <QList>
#include <QPair>
#include <QString>

// An order in the field set of Alipay's mobile secure-payment order text.
// description() writes the text and keeps the defaults it filled in.
class LQAliPayOrder
{
public:
    static inline const QString kDefaultShowUrl = QStringLiteral("m.alipay.com");

    QString partner;
    QString sellerID;
    QString outTradeNO;
    QString totalFee;
    QString subject;
    QString body;
    QString service;
    QString inputCharset;
    QString notifyURL;
    QString paymentType;
    QString goodsType;
    QString rnCheck;
    QString appID;
    QString appenv;
    QString itBPay;
    QString showURL;
    // Extra entries, written last in their order.
    QList<QPair<QString, QString>> outContext;

    QString description();
};
