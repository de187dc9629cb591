// The chat screen's failed-message sheet and resending, and the tools beside
// typed text: pictures, voice, gifts, the private live and red packets.
#include "LQSingleChatViewController.h"

#include "LQActionSheetView.h"
#include "LQAlertView.h"
#include "LQCacheDataShare.h"
#include "LQChatImageCell.h"
#include "LQChatInputView.h"
#include "LQChatTextCell.h"
#include "LQChatToolView.h"
#include "LQDialogView.h"
#include "LQGiftDataModel.h"
#include "LQLoadingView.h"
#include "LQNotificationCenter.h"
#include "LQRouter.h"
#include "LQServerUrls.h"
#include "LQSingleChatDBOperate.h"
#include "LQSingleChatScreenServices.h"
#include "LQSingleChatSocketManager.h"
#include "LQSingleChatSocketReciever.h"
#include "LQTimeHelper.h"
#include "LQUserInfosModel.h"
#include "LQWebViewController.h"
#include "LQYaoXinDBOperate.h"
#include "LQYaoXinModel.h"
#include "Log.h"
#include "NavigationController.h"
#include "PhotoLibrary.h"
#include "RunLoop.h"

namespace
{

const QString kResend = QStringLiteral("重新发送");
const QString kCancel = QStringLiteral("取消");
constexpr int kResendIndex = 0;
constexpr int kCancelIndex = 1;
constexpr double kLongPictureRatio = 3.0;

bool isLongPicture(const ui::Image &image)
{
    const QSizeF size = image.size();
    if (image.isNull() || size.width() <= 0 || size.height() <= 0)
        return false;
    return size.height() / size.width() > kLongPictureRatio
        || size.width() / size.height() > kLongPictureRatio;
}

void postOnMain(const QString &name, const QVariant &object)
{
    platform::RunLoop::main()
        .post([name, object] { LQNotificationCenter::sendNotificationWithName(name, object); })
        .detach();
}

// The sheet of a failed row: "取消" keeps its mark, "重新发送" clears it and hands the cell on.
template <typename Cell> void offerResend(LQChatBaseCell &cell, std::function<void(Cell &)> resend)
{
    const std::weak_ptr<ui::View> weakCell = cell.weak_from_this();
    LQActionSheetView::showAcionSheetWithCancelTitle(kCancel, QStringList { kResend },
        [weakCell, resend = std::move(resend)](int index, const QString &) {
            auto cellNow = std::static_pointer_cast<Cell>(weakCell.lock());
            if (!cellNow)
                return;
            if (index == kCancelIndex) {
                cellNow->setIsFail(true);
            } else if (index == kResendIndex) {
                cellNow->setIsFail(false);
                resend(*cellNow);
            }
        });
}

} // namespace

// Failed messages and resending.

void LQSingleChatViewController::removeRow(const LQSingleChatMessagePtr &model)
{
    const qint64 index = m_dataSourceHelper->removeModel(model);
    if (index >= 0 && index < m_dataSourceHelper->numberOfDataSource() + 1)
        m_chatTableView->deleteRows(
            { ui::IndexPath { 0, int(index) } }, ui::TableView::RowAnimation::Right);
}

std::optional<bool> LQSingleChatViewController::cellManagerDidClickIsFailBtn(
    LQSingleChatCellManager &, LQChatBaseCell &cell)
{
    auto *picture = dynamic_cast<LQChatImageCell *>(&cell);
    if (!picture)
        return false;
    const auto model = cell.singelChatModel;
    offerResend<LQChatImageCell>(cell, [self = weakSelf(), model](LQChatImageCell &failed) {
        if (auto strong = self.lock())
            strong->resendPicture(model, failed.currentImage());
    });
    return false;
}

void LQSingleChatViewController::resendPicture(
    const LQSingleChatMessagePtr &model, const ui::Image &image)
{
    removeRow(model);
    const auto self = weakSelf();
    m_resendTimers.push_back(platform::RunLoop::main().after(kResendDelayMs, [self, model] {
        if (auto strong = self.lock())
            strong->insertModelWhenTimeOut(model);
    }));
    uploadImage(image, model);
}

void LQSingleChatViewController::insertModelWhenTimeOut(const LQSingleChatMessagePtr &model)
{
    model->time = LQTimeHelper::getTimeStampString();
    model->isFail = QStringLiteral("0");
    m_dataSourceHelper->addModel(model);
    m_dataSourceHelper->insertModel(model);
}

std::optional<bool> LQSingleChatViewController::cellManagerDidClickTextResendBtn(
    LQSingleChatCellManager &, LQChatBaseCell &cell)
{
    auto *text = dynamic_cast<LQChatTextCell *>(&cell);
    if (!text)
        return false;
    m_chatInputView->resignInputViewFirstResponder();
    const auto model = cell.singelChatModel;
    offerResend<LQChatTextCell>(cell, [self = weakSelf(), model](LQChatTextCell &failed) {
        if (auto strong = self.lock())
            strong->resendText(model, failed.currentString);
    });
    return true;
}

void LQSingleChatViewController::resendText(
    const LQSingleChatMessagePtr &model, const QString &text)
{
    // Blocked: the failed message stays, in the list and in the store.
    if (isBlack) {
        LQDialogView::showDialog(kBlockedTip);
        if (model)
            reloadRowOfMsgid(model->msgid); // the row's cell shows its mark again
        return;
    }
    removeRow(model);
    // Sent again under its msgid (its row comes back at the end): the service
    // may have taken it before it was marked failed, and relays a msgid once.
    const QString msgid = model ? model->msgid : QString();
    if (!msgid.isEmpty())
        LQSingleChatDBOperate::deleteSingleChatMessageWithFid(
            uid, { { QStringLiteral("msgid"), msgid } });
    const auto self = weakSelf();
    m_resendTimers.push_back(platform::RunLoop::main().after(kResendDelayMs, [self, text, msgid] {
        auto strong = self.lock();
        if (!strong || text.isEmpty())
            return;
        strong->sendText(text, msgid);
        strong->m_chatTableView->scrollToBottomAnimate(true, true);
    }));
}

void LQSingleChatViewController::resendVoiceMessage(const QVariantMap &info)
{
    const QByteArray data = info.value(QStringLiteral("data")).toByteArray();
    const QString length = info.value(QStringLiteral("length")).toString();
    const QString path = info.value(QStringLiteral("path")).toString();
    const QString msgid = info.value(QStringLiteral("msgid")).toString();
    if (data.isEmpty() || path.isEmpty() || length.isEmpty())
        return;
    // A blocked peer refuses the new message: the failed one stays, in the
    // list and in the store, rather than vanish with nothing sent.
    if (isBlack) {
        LQDialogView::showDialog(kBlockedTip);
        return;
    }
    // Sent again under its msgid, as a text is: the service may have taken it
    // before it was marked failed, and relays a msgid once. Its failed row
    // goes first, so that the new one is the only row of that msgid.
    if (!msgid.isEmpty()) {
        if (const LQSingleChatMessagePtr failed = m_dataSourceHelper->modelForMsgid(msgid))
            removeRow(failed);
        LQSingleChatDBOperate::deleteSingleChatMessageWithFid(
            uid, { { QStringLiteral("msgid"), msgid } });
    }
    sendVoice(data, length, path, msgid);
    m_chatTableView->scrollToBottomAnimate(true, true);
}

void LQSingleChatViewController::cellManagerDidFinishLodingImage(LQSingleChatCellManager &,
    LQChatBaseCell &, const ui::Image &image,
    const std::shared_ptr<LQSingleChatMessageModel> &model)
{
    if (image.isNull() || !model || model->msgid.isEmpty()) {
        LQLog(QStringLiteral("图片数据或 msgid 为空"));
        return;
    }
    m_dataSourceHelper->addImage(image, model->msgid);
    reloadRowOfMsgid(model->msgid);
}

// Pictures.

void LQSingleChatViewController::didSendImages(
    LQChatInputView &, const QStringList &selected, const ImageDict &imageDict)
{
    if (isBlack) {
        LQDialogView::showDialog(kBlockedTip);
        return;
    }
    for (const QString &url : selected)
        sendImageWithAssetsURL(url, imageDict.value(url));
}

void LQSingleChatViewController::sendImageWithAssetsURL(
    const QString &assetURL, const ui::Image &image)
{
    if (assetURL.isEmpty()) {
        LQLog(QStringLiteral("发送图片失败 资源 URL 为空"));
        return;
    }
    const auto kind = isLongPicture(image) ? platform::PhotoLibrary::ImageKind::FullResolution
                                           : platform::PhotoLibrary::ImageKind::FullScreen;
    const auto model = LQSingleChatDataSourceHelper::createImageMessageModelWithAssetsURL(assetURL);
    platform::PhotoLibrary::shared().requestImage(
        assetURL, kind, m_guard, [this, model](const QImage &picture, const QString &error) {
            if (picture.isNull()) {
                LQLog(QStringLiteral("取出图片失败 ") + error);
                return;
            }
            const ui::Image shown(picture);
            m_dataSourceHelper->addImage(shown, model->msgid);
            m_dataSourceHelper->addModel(model);
            m_dataSourceHelper->insertModel(model);
            uploadImage(shown, model);
        });
}

void LQSingleChatViewController::markPictureFailed(const QString &msgid)
{
    postOnMain(QStringLiteral("failToUploadImage"), msgid);
    m_dataSourceHelper->setIsFail(true, msgid);
    reloadRowOfMsgid(msgid);
}

void LQSingleChatViewController::uploadImage(
    const ui::Image &image, const LQSingleChatMessagePtr &model)
{
    if (!model)
        return;
    const QString imagePath = model->imagePath;
    const QString msgid = model->msgid;
    LQSingleChatDBOperate::writeDataToSingleChatTableWithFid(uid, model);
    const auto &upload = LQSingleChatScreenServices::shared().uploadImage;
    if (!upload)
        return;
    const auto self = weakSelf();
    upload(
        image.bitmap(),
        [msgid](quint64, qint64 sent, qint64 expected) {
            const double progress = expected > 0 ? double(sent) / double(expected) : 0.0;
            postOnMain(QStringLiteral("recieveProgress"),
                QVariantMap {
                    { QStringLiteral("msgid"), msgid }, { QStringLiteral("progress"), progress } });
        },
        [self, msgid, imagePath](const QVariantMap &reply, int) {
            auto strong = self.lock();
            if (!strong)
                return;
            postOnMain(QStringLiteral("finishProgress"), msgid);
            const auto current = strong->m_dataSourceHelper->modelForMsgid(msgid);
            if (current) {
                current->isFail = QStringLiteral("0");
                current->imagePath = imagePath;
            }
            const QString peer = strong->uid;
            LQSingleChatSocketManager::sendImageKey(
                reply.value(QStringLiteral("imgkey")).toString(),
                reply.value(QStringLiteral("md5")).toString(), peer, msgid,
                [peer, imagePath](const QString &sentMsgid) {
                    if (!imagePath.isEmpty())
                        LQSingleChatDBOperate::updateSingleChatTableWithFid(
                            peer, sentMsgid, { { QStringLiteral("imagePath"), imagePath } });
                    LQSingleChatSocketReciever::markConversationRead(peer);
                },
                [self](const QString &failedMsgid, qint32) {
                    if (auto again = self.lock())
                        again->markPictureFailed(failedMsgid);
                });
            if (current)
                strong->m_dataSourceHelper->addImageForModel(current);
        },
        [self, msgid](const QString &, int) {
            auto strong = self.lock();
            if (!strong)
                return;
            LQDialogView::showDialog(QStringLiteral("发送图片失败"));
            strong->markPictureFailed(msgid);
        });
}

// Voice.

void LQSingleChatViewController::sendVoiceData(
    LQChatInputView &, const QByteArray &data, const QString &length, const QString &path)
{
    sendVoice(data, length, path, {});
}

void LQSingleChatViewController::sendVoice(
    const QByteArray &data, const QString &length, const QString &path, const QString &resentMsgid)
{
    if (isBlack) {
        LQDialogView::showDialog(kBlockedTip);
        return;
    }
    if (length.toLongLong() < 1) {
        LQDialogView::showDialog(QStringLiteral("语音时间不可以小于1秒"));
        return;
    }
    const auto model
        = LQSingleChatDataSourceHelper::createVoiceMessageModelWithDuration(length, path);
    if (!resentMsgid.isEmpty())
        model->msgid = resentMsgid;
    m_dataSourceHelper->addModel(model);
    m_dataSourceHelper->insertModel(model);
    LQSingleChatDBOperate::writeDataToSingleChatTableWithFid(uid, model);
    const auto &upload = LQSingleChatScreenServices::shared().uploadVoice;
    if (!upload)
        return;
    const auto self = weakSelf();
    const auto failed = [self](const QString &msgid) {
        if (auto strong = self.lock()) {
            strong->m_dataSourceHelper->setIsFail(true, msgid);
            strong->reloadRowOfMsgid(msgid);
        }
    };
    upload(
        data,
        [self, model, failed](const QString &md5, const QString &voicekey) {
            auto strong = self.lock();
            if (!strong)
                return;
            model->md5 = md5;
            model->objkey = voicekey;
            const QString peer = strong->uid;
            LQSingleChatSocketManager::sendVoiceKey(
                voicekey, md5, peer, model->duration, model->msgid,
                [peer](const QString &) { LQSingleChatSocketReciever::markConversationRead(peer); },
                [failed](const QString &msgid, qint32) {
                    LQLog(QStringLiteral("---> 发送语音 socket 失败"));
                    failed(msgid);
                });
        },
        [model, failed](const QString &msg, int) {
            LQLog(QStringLiteral("---> 上传语音数据失败"));
            LQDialogView::showDialog(msg);
            failed(model->msgid);
        });
}

// Gifts: over HTTP only; the row is written once the service took the gift.

bool LQSingleChatViewController::inputViewDidSelectGift(LQChatInputView &)
{
    const auto &show = LQSingleChatScreenServices::shared().showGiftPanel;
    if (!show)
        return false;
    const auto self = weakSelf();
    show(shared_from_this(), uid, [self](const std::shared_ptr<LQGiftDataModel> &gift) {
        if (auto strong = self.lock(); strong && gift)
            strong->writeGiftRow(gift);
    });
    return true;
}

void LQSingleChatViewController::writeGiftRow(const std::shared_ptr<LQGiftDataModel> &gift)
{
    const auto model
        = LQSingleChatDataSourceHelper::createGiftMessageModelWithGiftModel(*gift, uid);
    LQSingleChatDBOperate::writeDataToSingleChatTableWithFid(uid, model);
    auto row = std::make_shared<LQYaoXinModel>();
    row->setValueWithModel(*model);
    if (friendModel)
        row->setValueWithModel(*friendModel);
    row->typeId = LQYaoXinDBOperate::kSingleChatPrefix + uid;
    row->uid = uid;
    LQYaoXinDBOperate::writeDataToYaoXinInfosTableWithModel(row, { QStringLiteral("typeId") });
    // Listing it marks the chat read.
    m_dataSourceHelper->addModel(model);
    m_dataSourceHelper->insertModel(model);
}

// The private live: the peer's own, or one started for the peer.

void LQSingleChatViewController::inputViewDidClickLive(LQChatInputView &)
{
    const auto &check = LQSingleChatScreenServices::shared().checkPrivateLive;
    if (!check)
        return;
    LQLoadingView::showProgressViewWithContentMessage({}, view().get());
    const auto self = weakSelf();
    check(
        uid,
        [self](int code, const QVariant &info) {
            auto strong = self.lock();
            if (!strong)
                return;
            LQLoadingView::dismissProgressViewWithView(strong->view().get());
            if (code != 1)
                return;
            strong->m_isEnterPrivateLive = true;
            LQRouter::openLiveRoom({ .roomId = strong->uid,
                .imageUrl = strong->friendModel ? strong->friendModel->face : QString(),
                .roomKey = info.toMap().value(QStringLiteral("roomKey")).toString() });
        },
        [self](const QString &msg, int code) {
            auto strong = self.lock();
            if (!strong)
                return;
            LQLoadingView::dismissProgressViewWithView(strong->view().get());
            if (code == -2) {
                strong->m_isEnterPrivateLive = true;
                LQRouter::startPrivateLive(
                    strong->uid, strong->friendModel ? strong->friendModel->nickname : QString());
            } else {
                LQDialogView::showDialog(msg);
            }
        });
}

// Red packets.

void LQSingleChatViewController::inputViewDidSelectRedPacket(LQChatInputView &input)
{
    const auto &show = LQSingleChatScreenServices::shared().showSendRedPacket;
    if (!show) {
        LQLog(QStringLiteral("--->发红包页面尚未接入"));
        input.chatToolView().resetAllButtons();
        return;
    }
    const auto self = weakSelf();
    show(shared_from_this(),
        { .normal =
                [self](const QString &amount, const QString &message) {
                    if (auto strong = self.lock())
                        strong->sendRedPacketWithamount(amount, message);
                },
            .password =
                [self](const QString &amount, const QString &password) {
                    if (auto strong = self.lock())
                        strong->sendRedPacketWithamountPassword(amount, password);
                } },
        [self] {
            if (auto strong = self.lock(); strong && strong->m_chatInputView)
                strong->m_chatInputView->chatToolView().resetAllButtons();
        });
}

void LQSingleChatViewController::sendRedPacketWithamount(
    const QString &amount, const QString &message)
{
    sendRedPacket(amount, message, {});
}

void LQSingleChatViewController::sendRedPacketWithamountPassword(
    const QString &amount, const QString &password)
{
    sendRedPacket(amount, {}, password);
}

void LQSingleChatViewController::sendRedPacket(
    const QString &typedAmount, const QString &message, const QString &password)
{
    if (isBlack) {
        LQDialogView::showDialog(kBlockedTip);
        return;
    }
    // The value the send screen checked (its leading integer) is what is
    // tested, listed and sent, so a text such as "12abc" never leaves.
    const QString amount = QString::number(LQGiftDataModel::integerValue(typedAmount));
    const auto user = LQCacheDataShare::shareStore()->userDetailInfo();
    const qint64 coins = user ? user->gold.toLongLong() : 0;
    if (coins < amount.toLongLong()) {
        const auto self = weakSelf();
        m_goldAlertTimer = platform::RunLoop::main().after(kShortOfCoinsAlertMs, [self] {
            if (auto strong = self.lock())
                strong->showNoEnoughGoldAlert();
        });
        return;
    }
    const auto &send = LQSingleChatScreenServices::shared().sendRedPacket;
    const LQInFlight::Ticket sending = m_packetSend.take();
    if (!sending)
        return;
    const bool withPassword = !password.isEmpty();
    const auto model = LQSingleChatDataSourceHelper::createRedPacketMessageModelWithAmount(
        amount, message, password);
    m_dataSourceHelper->addModel(model);
    m_dataSourceHelper->insertModel(model);
    if (!send)
        return;
    const auto self = weakSelf();
    send(
        uid, amount, message, password,
        [self, sending, model, withPassword](const QVariantMap &reply, int) {
            sending.done();
            auto strong = self.lock();
            if (!strong)
                return;
            LQLog(withPassword ? QStringLiteral("---> 发送口令红包成功")
                               : QStringLiteral("---> 发送普通红包成功"));
            model->bid = reply.value(QStringLiteral("bonusid")).toString();
            const QString peer = strong->uid;
            LQSingleChatDBOperate::writeDataToSingleChatTableWithFid(peer, model);
            strong->markRead();
            auto row = strong->yaoXinModelFromSingleChatModel(*model);
            if (const auto &friendModel = strong->friendModel) {
                row->nickname = friendModel->nickname;
                row->markname = friendModel->markname;
                row->age = friendModel->age;
                row->constellation = friendModel->constellation;
                row->sex = friendModel->sex;
                row->face = friendModel->face;
            }
            row->uid = peer;
            LQYaoXinDBOperate::writeDataToYaoXinInfosTableWithModel(
                row, { QStringLiteral("typeId") });
            const auto &info = LQSingleChatScreenServices::shared().redPacketInfo;
            if (!info)
                return;
            info(model->bid,
                [peer, model, withPassword](const QVariantMap &details, int) {
                    LQSingleChatDBOperate::updateStatusToSingleChatTableWithFid(peer, model);
                    const QString typeId = LQYaoXinDBOperate::kSingleChatPrefix + peer;
                    const QString summary = withPassword
                        ? QStringLiteral("[口令红包]%1").arg(model->pwd)
                        : QStringLiteral("[红包]%1").arg(model->content);
                    LQYaoXinDBOperate::updateYaoXinInfosTableWithTypeId(
                        typeId, { { QStringLiteral("content"), summary } });
                    const QVariant time = details.value(QStringLiteral("bouns"))
                                              .toMap()
                                              .value(QStringLiteral("createtime"))
                                              .toMap()
                                              .value(QStringLiteral("time"));
                    LQYaoXinDBOperate::updateYaoXinInfosTableWithTypeId(
                        typeId, { { QStringLiteral("time"), QString::number(time.toLongLong()) } });
                },
                {});
        },
        [self, sending, model, withPassword](const QString &msg, int code) {
            sending.done();
            auto strong = self.lock();
            if (!strong)
                return;
            LQLog((withPassword ? QStringLiteral("---> 发送口令红包失败 msg:%1")
                                : QStringLiteral("---> 发送普通红包失败 msg:%1"))
                      .arg(msg));
            // Never stored and without a bid: the row leaves the list too.
            strong->removeRow(model);
            strong->redpacketErrorOperator(code, msg);
        });
}

void LQSingleChatViewController::redpacketErrorOperator(int code, const QString &msg)
{
    switch (code) {
    case -4008:
    case -20001:
    case -4007:
        LQDialogView::showDialog(msg);
        break;
    case -100:
        LQAlertView::showAlertWithTitle({}, QStringLiteral("橙钻不足"), {},
            QStringList { QStringLiteral("取消"), QStringLiteral("充值") }, [](int index) {
                if (index == 1)
                    LQRouter::openRecharge();
            });
        break;
    case -101: {
        const auto self = weakSelf();
        m_goldAlertTimer = platform::RunLoop::main().after(kRefusedForCoinsAlertMs, [self] {
            if (auto strong = self.lock())
                strong->showNoEnoughGoldAlert();
        });
        break;
    }
    default:
        break;
    }
}

void LQSingleChatViewController::showNoEnoughGoldAlert()
{
    m_goldAlertTimer.cancel();
    const auto self = weakSelf();
    LQAlertView::showAlertWithTitle({}, QStringLiteral("您的耀币不足"), QStringLiteral("好的"),
        QStringList { QStringLiteral("赚取耀币"), QStringLiteral("橙钻兑换") }, [self](int index) {
            auto strong = self.lock();
            if (!strong)
                return;
            if (index == 1)
                LQRouter::openMissionHall();
            else if (index == 2)
                strong->openCoinExchange();
        });
}

void LQSingleChatViewController::openCoinExchange()
{
    LQLog(QStringLiteral("--->兑换耀币"));
    // A plain address: the web screen adds the user's uid and token, escaped,
    // for the service's own hosts only, and the address is not logged.
    auto page = std::make_shared<LQWebViewController>();
    page->setWebUrlString(LQServerUrls::web(QStringLiteral("withdraw/coin.html")));
    pushScreen(page);
}

std::shared_ptr<LQYaoXinModel> LQSingleChatViewController::yaoXinModelFromSingleChatModel(
    const LQSingleChatMessageModel &model) const
{
    auto row = std::make_shared<LQYaoXinModel>();
    if (friendModel)
        row->setValueWithModel(*friendModel);
    row->setValueWithModel(model);
    row->typeId = LQYaoXinDBOperate::kSingleChatPrefix + uid;
    row->uid = uid;
    const qint64 type = row->type.toLongLong();
    if (type == 1)
        row->content = QStringLiteral("[红包]%1").arg(row->content);
    else if (type == 2)
        row->content = QStringLiteral("[口令红包]%1").arg(model.pwd);
    else
        LQLog(QStringLiteral("未知红包类型"));
    return row;
}
