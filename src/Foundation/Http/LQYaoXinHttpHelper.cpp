/*
 * Fetches the newest room messages and turns the reply into conversation rows. The request posts
 * without parameters. A good reply goes through roomRowsFromReply, which needs no network and can
 * be called alone on a stored reply; a failed one becomes a message text. Nothing is kept between
 * calls.
 */
#include "LQYaoXinHttpHelper.h"

#include "LQHttpErrorMessage.h"
#include "LQHttpHelper.h"
#include "LQServerUrls.h"

namespace
{

constexpr int kYaoXinRoomNoticeType = 7;

// The unread mark and the typeId are set after the record is read, so they replace anything the
// record held there. A roomId of "12" gives the typeId "vevozevChat12".
std::shared_ptr<LQYaoXinModel> yaoXinRoomRow(const QVariantMap &room)
{
    auto row = LQBaseModel::initWithJsonDict<LQYaoXinModel>(room);
    row->unread = QStringLiteral("1");
    row->typeId = LQYaoXinHttpHelper::kRoomChatPrefix + row->roomId;
    return row;
}

} // namespace

LQYaoXinHttpHelper::Rows LQYaoXinHttpHelper::roomRowsFromReply(const QVariantMap &reply)
{
    Rows rows;
    const QVariant myRoom = reply.value(QStringLiteral("myRoom"));
    // An absent, empty or non-map own room adds no row, so the first row may then be a followed
    // room.
    if (myRoom.typeId() == QMetaType::QVariantMap && !myRoom.toMap().isEmpty())
        rows << yaoXinRoomRow(myRoom.toMap());
    const QVariant likeRoom = reply.value(QStringLiteral("likeRoom"));
    if (likeRoom.typeId() != QMetaType::QVariantList)
        return rows;
    for (const QVariant &room : likeRoom.toList()) {
        if (room.typeId() != QMetaType::QVariantMap)
            continue;
        auto row = yaoXinRoomRow(room.toMap());
        // The replacement text is set for followed rooms only; the own room keeps its content
        // whatever its type.
        if (row->type.toInt() == kYaoXinRoomNoticeType)
            row->content = QStringLiteral("[红包消息]");
        rows << row;
    }
    return rows;
}

void LQYaoXinHttpHelper::getRoomNewMessageWithSuccess(RowsSuccess success, MessageFailure failure)
{
    LQHttpHelper::postRequestBinaryWithUrl(
        LQServerUrls::api(QStringLiteral("sync/roommsg.html")), {},
        [success = std::move(success)](const QVariantMap &reply, int) {
            if (success)
                success(roomRowsFromReply(reply));
        },
        [failure = std::move(failure)](const QVariantMap &reply, int) {
            if (failure)
                failure(LQHttpErrorMessage::getErrorMessageWithDict(reply));
        });
}
