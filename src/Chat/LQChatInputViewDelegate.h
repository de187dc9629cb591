#pragma once

#include "Image.h"

#include <QByteArray>
#include <QMap>
#include <QStringList>

#include <memory>

class LQChatInputView;
class LQExpressionDataModel;

// What the chat input bar tells its host. Every operation is optional (empty
// by default); the two that answer say whether the host took the event.
class LQChatInputViewDelegate
{
public:
    using ImageDict = QMap<QString, ui::Image>;

    virtual ~LQChatInputViewDelegate() = default;
    virtual void inputViewDidSelectRedPacket(LQChatInputView &) { }
    virtual void didSendMessage(LQChatInputView &, const QString &text) { }
    // Answers whether the host opens its gift panel (else the keys come up).
    virtual bool inputViewDidSelectGift(LQChatInputView &) { return false; }
    virtual void didSendImages(
        LQChatInputView &, const QStringList &selected, const ImageDict &imageDict)
    {
    }
    virtual void didSendEmotion(
        LQChatInputView &, const std::shared_ptr<LQExpressionDataModel> &model)
    {
    }
    // "@" typed into an empty field; text is the field's text before it.
    virtual void willAtSomeone(LQChatInputView &, const QString &text) { }
    virtual void inputViewDidSelectMention(LQChatInputView &) { }
    virtual void sendVoiceData(
        LQChatInputView &, const QByteArray &data, const QString &length, const QString &path)
    {
    }
    // A backspace in a text that is one mention: yes clears the text.
    virtual bool isAtNickname(LQChatInputView &, const QString &word) { return false; }
    virtual void inputViewDidClickLive(LQChatInputView &) { }
};
