#pragma once

#include "LQCommonHttpRequest.h"
#include "LQModelIndex.h"

#include <QList>
#include <QString>

#include <functional>

// How one configuration list is kept: its checksum field, its parts (one
// reply member, one archive key and one shared-store list each; two for the
// recharge products), how entries are built and which are dropped, and the
// request that fetches it.
struct LQConfigListKind {
    struct Part {
        QString replyKey;
        QString archiveKey;
        std::function<const LQModelArray &()> storeList;
        std::function<void(const LQModelArray &)> setStoreList;
    };

    QString name;
    QString md5Field;
    QList<Part> parts;
    std::function<LQModelPtr(const QVariant &entry)> make;
    // Entries without this field are dropped ("" keeps every entry).
    QString requiredField;
    // A reply without the list means an empty list (banners), not a bad reply.
    bool missingMeansEmpty = false;
    std::function<void(LQCommonHttpRequest::ReplySuccess, LQCommonHttpRequest::Failure)> request;
    // The field of each entry naming its picture, brought into the image
    // cache when the list arrives from the server ("" for none).
    QString pictureField;

    static const LQConfigListKind &recharge();
    static const LQConfigListKind &gift();
    static const LQConfigListKind &motoring();
    static const LQConfigListKind &expression();
    static const LQConfigListKind &level();
    static const LQConfigListKind &banner();

    LQModelArray build(const QVariantList &entries) const;
};
