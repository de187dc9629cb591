#pragma once

#include "LQLiveChatDataSourceHelperDelegate.h"
#include "LQLiveChatNeighbours.h"
#include "LQLiveChatRenderer.h"
#include "LQNotificationObserver.h"
#include "LQSocketMessageModel.h"
#include "RunLoop.h"

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class LQLiveChatTableView;

// The lines behind a live room's chat list. Room frames become lines, which
// are collected for 0.5 s, rendered and measured together on "parse_queue",
// and inserted on the main thread in arrival order (cap, insertion, bullet
// post, one delegate call). The list holds 300 lines (310 while the reader
// stays at the top); a level-0 arrival gives way to the next line. A line
// that 310 newer lines will push out is never rendered, so a burst costs no
// more than a full list; received lines over 2048 characters are refused, as
// the service refuses them. Every state change happens on the main thread;
// workers only get values.
class LQLiveChatDataSourceHelper : public std::enable_shared_from_this<LQLiveChatDataSourceHelper>
{
public:
    // Keeps the list (not owned; it owns this), listens to the room socket
    // and adds the chat-rules notice.
    static std::shared_ptr<LQLiveChatDataSourceHelper> initWithTableView(
        LQLiveChatTableView *tableView, LQLiveChatNeighbours neighbours = {});
    ~LQLiveChatDataSourceHelper();

    LQLiveChatDataSourceHelperDelegate *delegate = nullptr; // not owned

    void registerSocketNotification();
    // Leaving a room: stops listening, drops every line and what is still on
    // its way, and adds a new chat-rules notice.
    void clearData();

    int numberOfData() const { return int(m_lines.size()); }
    RoomChatModelPtr modelAtIndex(int index) const;
    RoomChatModelPtr modelForID(const QString &ID) const;
    int indexForModel(const RoomChatModelPtr &model) const;
    qreal heightForModelID(const QString &ID) const;
    qreal widthForModelID(const QString &ID) const;
    qreal heightForModel(const RoomChatModelPtr &model) const
    {
        return heightForModelID(model ? model->ID : QString());
    }
    qreal widthForModel(const RoomChatModelPtr &model) const
    {
        return widthForModelID(model ? model->ID : QString());
    }
    ui::AttributedString attributedStringForModelID(const QString &ID) const;
    // The line's layout, shared with the row that shows it; laid out here (on
    // the main thread) when no row holds one. Null for no line or no text.
    std::shared_ptr<const ui::TextLayout> layoutForModelID(const QString &ID) const;

    // What a row needs to show the line at index; an empty row past the ends.
    struct Row {
        RoomChatModelPtr model;
        ui::AttributedString text;
        qreal height = 0;
        qreal width = 0;
        // The line's layout while a row holds one; else null, and the row's
        // label lays the text out when it is drawn: rows the list only
        // scrolls past are never laid out.
        std::shared_ptr<const ui::TextLayout> layout;
    };
    Row rowAtIndex(int index) const;
    qreal heightAtIndex(int index) const;

    // Renders and measures a line on the main thread, then appends it in a
    // queued insertion step. Answers whether the line was taken.
    bool addModel(const RoomChatModelPtr &model);
    void addModelWithAttributedString(
        const ui::AttributedString &text, qreal height, const RoomChatModelPtr &model);
    void insertModel(const RoomChatModelPtr &model);
    // By value: a caller may hand in an element of the list it removes from.
    void removeModel(RoomChatModelPtr model);
    void removeModelWithID(const QString &ID) { removeModel(modelForID(ID)); }
    void removeModelAtIndex(int index) { removeModel(modelAtIndex(index)); }

    void addPusherTipWithMessage(const QString &message, const QString &from);
    void addMySentMessage(const QString &text, bool isBullet);
    RoomChatModelPtr systemWarnModel() const;
    void addSystemTipMessage();

    static RoomChatModelPtr roomChatModelFromSocketModel(const LQSocketMessageModel &frame);
    static void dealWithCode(int code);
    // A new local line id: the time stamp, made unique within the run.
    static QString newLocalID();

    const LQLiveChatRenderContext &renderContext() const { return m_context; }
    const LQLiveChatNeighbours &neighbours() const { return m_neighbours; }

private:
    struct Pending {
        RoomChatModelPtr model;
        LQLiveChatRenderedLine rendered;
    };
    // A line in the list keeps its text and size. Its layout lives with the
    // row that shows it, and the newest lines' with the list until rows take
    // them: a list of 300 lines shows a few, and a layout weighs many times
    // its text.
    struct Line {
        RoomChatModelPtr model;
        ui::AttributedString text;
        qreal height = 0;
        qreal width = 0;
        mutable std::weak_ptr<const ui::TextLayout> layout;
    };
    LQLiveChatDataSourceHelper(LQLiveChatTableView *tableView, LQLiveChatNeighbours neighbours);

    void recieveTextNotification(const LQNotification &notification);
    void recieveSomeoneEnterNotification(const LQNotification &notification);
    void recieveSendGiftsFinishNotification();
    bool isOtherRoom(const LQSocketMessageModel &frame) const;
    void delayAddModel();
    // Lines rendered (a few here, more on the parse queue), then inserted in
    // order on the main thread; then() runs after the last insertion.
    void renderInOrder(
        std::vector<RoomChatModelPtr> models, std::function<void(const RoomChatModelPtr &)> then);
    static bool isRefused(const RoomChatModelPtr &model, const void *owner);
    static bool isTooLong(const RoomChatModel &model);
    // Renders the line now and queues its insertion; null when refused.
    std::optional<LQLiveChatRenderedLine> renderAndQueue(const RoomChatModelPtr &model);
    void applyCap();
    // The newest line of ID, or null.
    const Line *lineForID(const QString &ID) const;
    const Line *lineAt(int index) const;
    qreal heightOf(const Line *line) const;
    qreal widthOf(const Line *line) const;
    std::shared_ptr<const ui::TextLayout> layoutOf(const Line *line) const;
    // The queued insertion step; false when the line was dropped.
    bool insertRendered(const Pending &line);
    void append(Line line);
    // Holds the layout of a new line for the row that is about to show it.
    void keepNewestLayout(std::shared_ptr<const ui::TextLayout> layout);
    void changeLowestRow(const RoomChatModelPtr &shown, const RoomChatModelPtr &model);
    void postBullet(const RoomChatModelPtr &model);
    // Runs fn on the main thread after what is queued now, unless this has
    // gone or the data was cleared meanwhile.
    void queue(std::function<void()> fn);
    void afterOnMain(qint64 delayMs, std::function<void()> fn);

    LQLiveChatTableView *m_tableView = nullptr;
    LQLiveChatNeighbours m_neighbours;
    LQLiveChatRenderContext m_context;
    std::deque<Line> m_lines;
    std::deque<std::shared_ptr<const ui::TextLayout>> m_newestLayouts;
    std::vector<RoomChatModelPtr> m_addModelDelayArr;
    platform::TimerHandle m_addModelDelayTimer;
    // Bumped by clearData: work still on its way belongs to the room left.
    quint64 m_generation = 0;
    // Lines handed to rendering so far, read by the workers: a line with
    // enough newer ones behind it is not worth rendering.
    std::shared_ptr<std::atomic<quint64>> m_linesQueued = std::make_shared<std::atomic<quint64>>(0);
    // Rendering batches, numbered so that they go in in the order they came.
    quint64 m_lastTicket = 0;
    quint64 m_doneTicket = 0;
    std::map<quint64, std::function<void()>> m_ready;
    LQNotificationObserver m_observer;
};
