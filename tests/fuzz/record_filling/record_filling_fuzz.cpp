// Filling a record from a reply's dictionary, with every kind of field.
#include "FuzzSupport.h"
#include "LQBaseModel.h"
#include "Log.h"

#include <QJsonDocument>

namespace
{

// Fills a record from parsed JSON, turns it back into a dictionary, fills a second record from
// that and copies the first over it, so reading and writing meet the same values.
class FuzzRecord : public LQBaseModel
{
public:
    LQ_TYPED_FIELDS((QString, uid), (int, level), (qint64, time), (bool, isnew), (QVariant, extra),
        (QVariantList, photos), (QVariantMap, user))
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    lqfuzz::ensureApplication();
    platform::Log::setSink([](const QString &) {});
    // Text that is not JSON gives an invalid variant and an array gives a list, so the filling
    // also meets input that is no dictionary.
    const QVariant dict = QJsonDocument::fromJson(lqfuzz::bytes(data, size)).toVariant();
    const auto record = LQBaseModel::initWithJsonDict<FuzzRecord>(dict);
    const QVariantMap back = record->getDictionary();
    auto again = LQBaseModel::initWithJsonDict<FuzzRecord>(back);
    again->setValueWithModel(*record);
    record->getJsonString();
    return 0;
}
