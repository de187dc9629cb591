#pragma once

#include "LQModelIndex.h"
#include "RoomChatModel.h"
#include "TextLayout.h"

#include <functional>
#include <memory>
#include <vector>

// What rendering reads, copied on the main thread so that lines can be
// rendered on a worker: the level table, the stored room tip and pictures.
struct LQLiveChatRenderContext {
    LQModelDict levels; // by level text ("12")
    QVariant roomTip; // "RoomTipMessageString": a text or {content, tips}
    ui::Image newerIcon; // "icon_newer"
    // A level icon from the disk cache (any thread); a null image when absent.
    std::function<ui::Image(const QString &iconKey)> cachedLevelIcon;
    // Asked (on the rendering thread) for a level icon that is not cached yet.
    std::function<void(const QString &iconKey)> missingLevelIcon;

    // From the shared store, the user defaults and the image loader's cache;
    // a missing icon starts its download on the main thread.
    static LQLiveChatRenderContext current();
};

// A line rendered and measured once: its text, the layout drawn from, and
// its size rounded up to whole points.
struct LQLiveChatRenderedLine {
    ui::AttributedString text;
    std::shared_ptr<const ui::TextLayout> layout;
    qreal height = 0;
    qreal width = 0;
};

// Turns a chat line into styled text: the nickname in its level's colour with
// a level or new-user icon, "：", and the text with the server's colour marks,
// new-user icons and level icons. Marks come from the server and are checked:
// a malformed one is skipped and the others keep their places.
class LQLiveChatRenderer
{
public:
    struct LevelMarker {
        int start = 0;
        int length = 0;
        QString level;
    };

    static ui::AttributedString transformModelIntoAttributedString(
        const RoomChatModel *model, const LQLiveChatRenderContext &context);
    static ui::AttributedString createAttributedStringForString(const QString &text);
    static ui::AttributedString createNicknameAttributedStringWithModel(
        const RoomChatModel &model, const LQLiveChatRenderContext &context);
    static ui::AttributedString createContentAttributedStringWithModel(
        const RoomChatModel &model, const LQLiveChatRenderContext &context);
    static ui::AttributedString createSystemWarningAttributedStringWithModel(
        const RoomChatModel &model, const LQLiveChatRenderContext &context);
    static std::vector<LevelMarker> matchLevelStringWithModel(const RoomChatModel &model);

    // The style lines are laid out in, and the width they are laid out at.
    static ui::TextStyle textStyle();
    static qreal textWidth();
    // Renders, lays out and measures a line (any thread).
    static LQLiveChatRenderedLine render(
        const RoomChatModel &model, const LQLiveChatRenderContext &context);
    // Lays out and measures text rendered before.
    static LQLiveChatRenderedLine measure(const ui::AttributedString &text);
    // Lays out text rendered before, as measure() does; null for no text.
    static std::shared_ptr<const ui::TextLayout> layout(const ui::AttributedString &text);
};
