#include "LQSocketMessageModel.h"

#include <QJsonDocument>
#include <QJsonObject>

LQSocketMessageModel::LQSocketMessageModel(const QString &magic1, const QString &magic2,
                                           qint32 pid, qint32 version, qint32 cid, qint32 sid,
                                           qint32 len, qint64 uid, qint64 time, qint32 extend1,
                                           qint32 extend2, const QString &jsondata)
    : magic1(magic1), magic2(magic2), pid(pid), version(version), cid(cid), sid(sid), len(len),
      uid(uid), time(time), extend1(extend1), extend2(extend2), jsondata(jsondata)
{
}

QVariantMap LQSocketMessageModel::getDictionary() const
{
    QVariantMap dict{
        {"pid", pid},     {"version", version}, {"cid", cid},         {"sid", sid},
        {"len", len},     {"uid", uid},         {"time", time},       {"extend1", extend1},
        {"extend2", extend2},
    };
    if (!magic1.isNull())
        dict.insert("magic1", magic1);
    if (!magic2.isNull())
        dict.insert("magic2", magic2);
    if (!jsondata.isNull())
        dict.insert("jsondata", jsondata);
    return dict;
}

std::shared_ptr<LQSocketMessageModel> LQSocketMessageModel::initWithJsonDict(const QVariantMap &dict)
{
    QVariantMap lower;
    for (auto it = dict.begin(); it != dict.end(); ++it)
        if (!it.value().isNull())
            lower.insert(it.key().toLower(), it.value());
    auto model = std::make_shared<LQSocketMessageModel>();
    model->magic1 = lower.value("magic1").toString();
    model->magic2 = lower.value("magic2").toString();
    model->pid = lower.value("pid").toInt();
    model->version = lower.value("version").toInt();
    model->cid = lower.value("cid").toInt();
    model->sid = lower.value("sid").toInt();
    model->len = lower.value("len").toInt();
    model->uid = lower.value("uid").toLongLong();
    model->time = lower.value("time").toLongLong();
    model->extend1 = lower.value("extend1").toInt();
    model->extend2 = lower.value("extend2").toInt();
    model->jsondata = lower.value("jsondata").toString();
    return model;
}

QVariantMap LQSocketMessageModel::getJsonDict() const
{
    if (jsondata.isEmpty())
        return {};
    const QJsonDocument doc = QJsonDocument::fromJson(jsondata.toUtf8());
    return doc.isObject() ? doc.object().toVariantMap() : QVariantMap();
}

void LQSocketMessageModel::setJsonDictWithDict(const QVariantMap &dict)
{
    jsondata = dict.isEmpty()
        ? QString()
        : QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(dict)).toJson(QJsonDocument::Compact));
}
