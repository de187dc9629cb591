/*
 * Holds the live room's chat lines for the table view, each a model with its rendered text and
 * size. Text frames are checked for the room, turned into models, gathered into a batch, rendered,
 * and inserted on the main thread in the order the batches came; arrivals and tips are rendered
 * singly and queued. Once a line is stored, the delegate is told through insertModel, unless the
 * combo send button holds that back. clearData raises m_generation, and work posted before that
 * then drops its lines.
 */
#include "LQLiveChatDataSourceHelper.h"

#include "Check.h"
#include "LQCacheDataShare.h"
#include "LQLiveChatStyle.h"
#include "LQLiveChatTableView.h"
#include "LQLiveChatTableViewCell.h"
#include "LQTimeHelper.h"
#include "LQUserDefaultsStore.h"
#include "LQUserInfosModel.h"
#include "Log.h"
#include "WorkQueue.h"

#include <numeric>

namespace
{

using namespace LQLiveChatStyle;

const QString kRulesTitle = QStringLiteral("直播消息");
const QString kBuiltInRules = QStringLiteral("请维护聊天秩序，勿传播低俗、引诱、暴露图片、敏感内容"
                                             "及广告等，违者将封停帐号。耀耀一刻，包你欢乐！");

// Such an arrival gives way to the next line instead of staying in the list. A level that is empty
// or not a number reads as 0 and counts too.
bool isTransientArrival(const RoomChatModelPtr &model)
{
    return model && model->typeValue() == RoomChatModel::kArrival && model->level.toInt() == 0;
}

// Image, emotion and red-packet lines belong to the room text chat.
bool isRefusedType(int type)
{
    switch (type) {
    case 2:
    case 4:
    case 5:
    case 6:
    case 7:
    case 10:
    case 11:
        return true;
    default:
        return false;
    }
}

// Strings pass through unchanged; other kinds of value go through the shared conversion.
QString asText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString ? value.toString()
                                                : Conversions::stringWithObject(value);
}

} // namespace

std::shared_ptr<LQLiveChatDataSourceHelper> LQLiveChatDataSourceHelper::initWithTableView(
    LQLiveChatTableView *tableView, LQLiveChatNeighbours neighbours)
{
    std::shared_ptr<LQLiveChatDataSourceHelper> helper(
        new LQLiveChatDataSourceHelper(tableView, std::move(neighbours)));
    // These calls wait until the shared_ptr exists: queue uses weak_from_this, which is empty
    // inside the constructor, so the first tip would have no owner to run for.
    helper->registerSocketNotification();
    helper->addSystemTipMessage();
    return helper;
}

// The render context is taken once here and copied into each batch, so lines rendered on the
// worker and on the main thread use the same one.
LQLiveChatDataSourceHelper::LQLiveChatDataSourceHelper(
    LQLiveChatTableView *tableView, LQLiveChatNeighbours neighbours)
    : m_tableView(tableView)
    , m_neighbours(std::move(neighbours))
    , m_context(LQLiveChatRenderContext::current())
{
}

LQLiveChatDataSourceHelper::~LQLiveChatDataSourceHelper() = default;

QString LQLiveChatDataSourceHelper::newLocalID()
{
    // Time stamps alone repeat within a millisecond; ids key every cache.
    static std::atomic<qint64> last { 0 };
    qint64 id = LQTimeHelper::getTimeStampNumber();
    qint64 previous = last.load();
    // Takes the time stamp or the last id plus one, whichever is larger: with 1000 handed out, a
    // second call at 1000 gets 1001. A failed exchange reloads previous, so the next round counts
    // from the id another thread has just taken.
    while (true) {
        const qint64 next = std::max(id, previous + 1);
        if (last.compare_exchange_weak(previous, next)) {
            id = next;
            break;
        }
    }
    return QString::number(id);
}

void LQLiveChatDataSourceHelper::registerSocketNotification()
{
    // Old observers go first, so that calling this twice does not handle a frame twice.
    m_observer.removeAll();
    m_observer.observe(
        QStringLiteral("9999"), [this](const LQNotification &n) { recieveTextNotification(n); });
    m_observer.observe(
        QStringLiteral("10023"), [this](const LQNotification &n) { recieveTextNotification(n); });
    m_observer.observe(QStringLiteral("10024"),
        [this](const LQNotification &n) { recieveSomeoneEnterNotification(n); });
    m_observer.observe(QStringLiteral("sendFinishNotification"),
        [this](const LQNotification &) { recieveSendGiftsFinishNotification(); });
}

// Empties the list for a change of room and starts again with the rules notice. The observers stay
// off until registerSocketNotification is called again.
void LQLiveChatDataSourceHelper::clearData()
{
    m_observer.removeAll();
    m_addModelDelayTimer.cancel();
    m_addModelDelayArr.clear();
    m_lines.clear();
    m_newestLayouts.clear();
    // Raised before the new tip is queued, so that the tip belongs to the new generation and
    // survives. The tickets are not reset: a batch still being rendered has to take its turn, or
    // later batches would wait for it for ever.
    ++m_generation;
    addSystemTipMessage();
}

RoomChatModelPtr LQLiveChatDataSourceHelper::modelAtIndex(int index) const
{
    const Line *line = lineAt(index);
    return line ? line->model : nullptr;
}

RoomChatModelPtr LQLiveChatDataSourceHelper::modelForID(const QString &ID) const
{
    const Line *line = lineForID(ID);
    return line ? line->model : nullptr;
}

// Compares pointers, not ids, so two models with the same ID are told apart; -1 stands for no
// match.
int LQLiveChatDataSourceHelper::indexForModel(const RoomChatModelPtr &model) const
{
    if (!model)
        return -1;
    const auto it = std::find_if(
        m_lines.begin(), m_lines.end(), [&](const Line &line) { return line.model == model; });
    return it == m_lines.end() ? -1 : int(it - m_lines.begin());
}

const LQLiveChatDataSourceHelper::Line *LQLiveChatDataSourceHelper::lineAt(int index) const
{
    return index < 0 || index >= numberOfData() ? nullptr : &m_lines[size_t(index)];
}

const LQLiveChatDataSourceHelper::Line *LQLiveChatDataSourceHelper::lineForID(
    const QString &ID) const
{
    if (ID.isEmpty())
        return nullptr;
    // Searched from the newest line back, so that if an ID occurs twice the newer line answers.
    for (auto it = m_lines.rbegin(); it != m_lines.rend(); ++it)
        if (it->model->ID == ID)
            return &*it;
    return nullptr;
}

qreal LQLiveChatDataSourceHelper::heightOf(const Line *line) const
{
    const qreal stored = line ? line->height : 0;
    // A missing line or a height of 0 takes the default; the margin is added either way.
    return (stored > 0 ? stored : kDefaultHeight) + kRowMargin;
}

qreal LQLiveChatDataSourceHelper::widthOf(const Line *line) const
{
    const qreal stored = line ? line->width : 0;
    // Lines added by addModelWithAttributedString carry no width and end up here with the full
    // text width.
    return stored > 0 ? stored : LQLiveChatRenderer::textWidth();
}

std::shared_ptr<const ui::TextLayout> LQLiveChatDataSourceHelper::layoutOf(const Line *line) const
{
    if (!line || line->text.isEmpty())
        return nullptr;
    // A line refers to its layout weakly, while m_newestLayouts keeps the newest ones alive. An
    // older line's layout is built again when asked for, and the line remembers it for as long as
    // somebody holds it.
    auto layout = line->layout.lock();
    if (!layout) {
        layout = LQLiveChatRenderer::layout(line->text);
        line->layout = layout;
    }
    return layout;
}

qreal LQLiveChatDataSourceHelper::heightForModelID(const QString &ID) const
{
    // An empty ID gets the bare default height, while an unknown ID goes through heightOf and gets
    // the margin as well.
    return ID.isEmpty() ? kDefaultHeight : heightOf(lineForID(ID));
}

qreal LQLiveChatDataSourceHelper::widthForModelID(const QString &ID) const
{
    return widthOf(lineForID(ID));
}

ui::AttributedString LQLiveChatDataSourceHelper::attributedStringForModelID(const QString &ID) const
{
    const Line *line = lineForID(ID);
    return line ? line->text : ui::AttributedString();
}

std::shared_ptr<const ui::TextLayout> LQLiveChatDataSourceHelper::layoutForModelID(
    const QString &ID) const
{
    return layoutOf(lineForID(ID));
}

// By index: the list asks every row's height at each new line.
qreal LQLiveChatDataSourceHelper::heightAtIndex(int index) const
{
    const Line *line = lineAt(index);
    return line ? heightOf(line) : kDefaultHeight;
}

LQLiveChatDataSourceHelper::Row LQLiveChatDataSourceHelper::rowAtIndex(int index) const
{
    const Line *line = lineAt(index);
    if (!line)
        return { .height = kDefaultHeight, .width = widthOf(nullptr) };
    // The layout is passed on if it is still alive but is not built here, so a row can come with a
    // text and a null layout.
    return { line->model, line->text, heightOf(line), widthOf(line), line->layout.lock() };
}

// Also the null check for what follows: the render and insert paths use the model without testing
// it again. The owner is just printed in the log, and a refused type is dropped without a log
// line.
bool LQLiveChatDataSourceHelper::isRefused(const RoomChatModelPtr &model, const void *owner)
{
    if (!model || model->ID.isEmpty() || model->msg.isEmpty()) {
        LQLog(QStringLiteral("%1:添加 model 失败，model 为空").arg(quintptr(owner), 0, 16));
        return true;
    }
    return isRefusedType(model->typeValue());
}

bool LQLiveChatDataSourceHelper::isTooLong(const RoomChatModel &model)
{
    // size() counts UTF-16 units, so an emoji outside the basic plane counts as two.
    if (model.msg.size() <= kLineMaxLength)
        return false;
    LQLog(QStringLiteral("---> 包房聊天数据过长 %1 个字符，丢弃").arg(model.msg.size()));
    return true;
}

// Runs fn later on the main thread, if the helper still lives and clearData has not been called in
// between. The generation is captured now, at the time of the call, not when fn runs.
void LQLiveChatDataSourceHelper::queue(std::function<void()> fn)
{
    ui::WorkQueue::postToMain(
        weak_from_this(), [this, generation = m_generation, fn = std::move(fn)] {
            if (generation == m_generation)
                fn();
        });
}

// The timer is detached, so nobody has to keep a handle; the weak reference keeps fn from running
// after the helper is gone.
void LQLiveChatDataSourceHelper::afterOnMain(qint64 delayMs, std::function<void()> fn)
{
    platform::RunLoop::main()
        .after(delayMs,
            [weak = weak_from_this(), fn = std::move(fn)] {
                if (weak.lock())
                    fn();
            })
        .detach();
}

// True means that the model was accepted and rendered. The line itself is in the list after the
// queued insert has run, not yet on return.
bool LQLiveChatDataSourceHelper::addModel(const RoomChatModelPtr &model)
{
    return renderAndQueue(model).has_value();
}

std::optional<LQLiveChatRenderedLine> LQLiveChatDataSourceHelper::renderAndQueue(
    const RoomChatModelPtr &model)
{
    if (isRefused(model, this))
        return std::nullopt;
    // Rendered at once and inserted later, so that a caller can use the height straight away, as
    // addSystemTipMessage does.
    const Pending line { model, LQLiveChatRenderer::render(*model, m_context) };
    const LQLiveChatRenderedLine rendered = line.rendered;
    queue([this, line] { insertRendered(line); });
    return rendered;
}

// Unlike addModel this appends before it returns, which lets the caller change a visible cell
// right afterwards.
void LQLiveChatDataSourceHelper::addModelWithAttributedString(
    const ui::AttributedString &text, qreal height, const RoomChatModelPtr &model)
{
    if (isRefused(model, this))
        return;
    applyCap();
    // No width is kept: the row takes the full text width.
    append({ .model = model, .text = text, .height = height });
}

void LQLiveChatDataSourceHelper::keepNewestLayout(std::shared_ptr<const ui::TextLayout> layout)
{
    if (!layout)
        return;
    m_newestLayouts.push_back(std::move(layout));
    // Dropping the oldest layout here frees it unless a row still holds it; the line's weak
    // reference then expires and layoutOf rebuilds it.
    if (int(m_newestLayouts.size()) > kNewestLayoutsKept)
        m_newestLayouts.pop_front();
}

namespace
{

qsizetype charactersIn(const std::vector<RoomChatModelPtr> &models)
{
    return std::accumulate(models.begin(), models.end(), qsizetype(0),
        [](qsizetype sum, const RoomChatModelPtr &model) { return sum + model->msg.size(); });
}

} // namespace

void LQLiveChatDataSourceHelper::renderInOrder(
    std::vector<RoomChatModelPtr> models, std::function<void(const RoomChatModelPtr &)> then)
{
    // Refused models go before the count, so charactersIn and the render step can use the rest
    // without null checks.
    std::erase_if(models, [this](const RoomChatModelPtr &m) { return isRefused(m, this); });
    if (models.empty())
        return;
    auto lines = std::make_shared<std::vector<Pending>>();
    // Taken after the empty check: a ticket that never finished would hold up all later batches.
    const quint64 ticket = ++m_lastTicket;
    // A batch is rendered on the main thread when it is small by both measures, lines and
    // characters; a few very long lines go to the worker too.
    const bool onMain = models.size() <= size_t(kMostLinesRenderedOnMain)
        && charactersIn(models) <= kMostCharactersRenderedOnMain;
    // fetch_add returns the count before this batch. If 40 lines were queued, a batch of three is
    // numbered 41 to 43 and the counter stands at 43.
    const quint64 first = m_linesQueued->fetch_add(models.size()) + 1;
    auto render
        = [models = std::move(models), lines, first, queued = m_linesQueued, context = m_context] {
              for (size_t i = 0; i < models.size(); ++i) {
                  // Lines go in in order, so this one would only be pushed out.
                  if (queued->load() - (first + i) >= quint64(kMostLinesKept))
                      continue;
                  lines->push_back({ models[i], LQLiveChatRenderer::render(*models[i], context) });
              }
          };
    auto rendered = [this, ticket, lines, generation = m_generation, then = std::move(then)] {
        // A finished batch is stored under its ticket first: if batch 8 is ready before batch 7,
        // it waits here and both go in once 7 is done. The generation is tested inside the stored
        // function, so a batch of a room that was left still uses up its ticket.
        m_ready[ticket] = [this, lines, generation, then] {
            if (generation != m_generation)
                return; // lines of a room that was left
            RoomChatModelPtr last;
            for (const Pending &line : *lines) {
                if (!insertRendered(line))
                    continue;
                last = line.model;
                if (lqTruthValue(line.model->danmu))
                    postBullet(line.model);
            }
            if (last && then)
                then(last);
        };
        // Batches render side by side but go in in the order they came.
        for (auto it = m_ready.find(m_doneTicket + 1); it != m_ready.end();
             it = m_ready.find(m_doneTicket + 1)) {
            // The entry is erased and the counter raised before the insert runs, so both are up to
            // date when the insert calls out to the delegate.
            const auto insert = std::move(it->second);
            m_ready.erase(it);
            ++m_doneTicket;
            insert();
        }
    };
    if (!onMain) {
        ui::WorkQueue::parseQueue().runGuarded(
            weak_from_this(), std::move(render), std::move(rendered));
        return;
    }
    // Inserted later on the main thread, as a batch from the worker is.
    render();
    ui::WorkQueue::postToMain(weak_from_this(), std::move(rendered));
}

// Makes room for one more line, so it is called before an append: the loop stops at kLineCap - 1
// lines.
void LQLiveChatDataSourceHelper::applyCap()
{
    if (numberOfData() < kLineCap)
        return;
    const bool readerAtTop
        = m_tableView && m_tableView->contentOffset().y() < m_tableView->frame().height();
    // A reader within the first screenful would lose the rows being read, so the list may grow by
    // kTopSlack lines before it is cut all the same.
    if (readerAtTop && numberOfData() < kLineCap + kTopSlack)
        return;
    while (numberOfData() >= kLineCap)
        m_lines.pop_front();
}

void LQLiveChatDataSourceHelper::append(Line line)
{
    m_lines.push_back(std::move(line));
}

bool LQLiveChatDataSourceHelper::insertRendered(const Pending &line)
{
    const RoomChatModelPtr &model = line.model;
    // A copy and not a reference, because the line it comes from may be removed further down while
    // the model is still needed.
    const RoomChatModelPtr last = m_lines.empty() ? nullptr : m_lines.back().model;
    if (model->typeValue() == RoomChatModel::kSystemRow && last && last->nickname.isNull()
        && last->msg == model->msg) {
        // A repeated system row shows as the one before it.
        Line previous = m_lines.back();
        previous.model = model;
        applyCap();
        append(std::move(previous));
        return true;
    }
    const Line rendered { .model = model,
        .text = line.rendered.text,
        .height = line.rendered.height,
        .width = line.rendered.width,
        .layout = line.rendered.layout };
    keepNewestLayout(line.rendered.layout);
    applyCap();
    // A line that is no transient arrival stays, and the new one goes below it. The second test
    // keeps a model that is added twice from removing itself.
    if (!isTransientArrival(last) || last == model) {
        append(rendered);
        return true;
    }
    // Asked before the list changes. If the arrival is the lowest row on show, its cell is changed
    // in place; otherwise changing the data is enough.
    const bool lowestShowsLast = m_tableView && m_tableView->lowestVisibleModel() == last;
    removeModel(last);
    append(rendered);
    if (lowestShowsLast)
        changeLowestRow(last, model);
    return true;
}

// Turns the lowest cell from one model to another without a reload. The new line must be stored
// already, since its text, size and layout are looked up by ID.
void LQLiveChatDataSourceHelper::changeLowestRow(
    const RoomChatModelPtr &shown, const RoomChatModelPtr &model)
{
    LQLiveChatTableViewCell *cell = m_tableView ? m_tableView->lowestVisibleCell() : nullptr;
    // The cell may have been given another row in the meantime, and then it is left alone.
    if (!cell || cell->model() != shown)
        return;
    cell->changeCellToModel(model, attributedStringForModelID(model->ID),
        heightForModelID(model->ID), widthForModelID(model->ID), layoutForModelID(model->ID),
        [this, weak = weak_from_this()](const RoomChatModelPtr &) {
            if (!weak.lock())
                return;
            // The two waits add up: the scroll follows kReplaceReloadMs + kReplaceScrollMs after
            // the cell's callback, so it works on reloaded rows.
            afterOnMain(kReplaceReloadMs, [this] {
                if (m_tableView)
                    m_tableView->reloadData();
                afterOnMain(kReplaceScrollMs, [this] {
                    if (m_tableView)
                        m_tableView->scrollToBottomAnimate(true, false);
                });
            });
        });
}

// The text is looked up by ID, so this has to follow the insert; before it the bullet would be
// empty.
void LQLiveChatDataSourceHelper::postBullet(const RoomChatModelPtr &model)
{
    LQNotificationCenter::sendNotificationWithName(QStringLiteral("notificationShowBulletsView"),
        QVariant::fromValue(attributedStringForModelID(model->ID)));
}

// Adds nothing to the list despite its name: it tells the delegate of a line that is already
// stored.
void LQLiveChatDataSourceHelper::insertModel(const RoomChatModelPtr &model)
{
    if (delegate)
        delegate->dataSourceHelper(*this, model);
}

// Taken by value, so the model outlives the erased line even when the caller passes that line's
// own pointer.
void LQLiveChatDataSourceHelper::removeModel(RoomChatModelPtr model)
{
    const int index = indexForModel(model);
    if (index >= 0)
        m_lines.erase(m_lines.begin() + index);
}

bool LQLiveChatDataSourceHelper::isOtherRoom(const LQSocketMessageModel &frame) const
{
    return QString::number(frame.extend1) != m_neighbours.roomId();
}

void LQLiveChatDataSourceHelper::recieveTextNotification(const LQNotification &notification)
{
    const auto frame = notification.objectAs<LQSocketMessagePtr>();
    // The room is checked first, so that another room's failures are not ours.
    if (!frame || isOtherRoom(*frame))
        return;
    const RoomChatModelPtr model = roomChatModelFromSocketModel(*frame);
    if (!model || model->ID.isEmpty())
        return;
    const auto me = LQCacheDataShare::shareStore()->userDetailInfo();
    if (model->typeValue() == RoomChatModel::kText && me && !me->uid.isEmpty()
        && model->uid == me->uid)
        return; // the user's own lines are shown when sent
    if (isTooLong(*model))
        return;
    m_addModelDelayArr.push_back(model);
    // Only the newest lines of a batch can stay: older ones go before any
    // work is spent on them.
    if (int(m_addModelDelayArr.size()) > kMostLinesKept)
        m_addModelDelayArr.erase(m_addModelDelayArr.begin());
    // The first line of a batch starts the timer and later ones do not restart it, so a busy chat
    // cannot put the batch off again and again.
    if (!m_addModelDelayTimer.active())
        m_addModelDelayTimer
            = platform::RunLoop::main().after(kBatchMs, [this] { delayAddModel(); });
}

void LQLiveChatDataSourceHelper::delayAddModel()
{
    // Leaves the array empty and the timer inactive, so that the next frame starts a batch of its
    // own.
    std::vector<RoomChatModelPtr> batch = std::exchange(m_addModelDelayArr, {});
    m_addModelDelayTimer = {};
    renderInOrder(std::move(batch), [this](const RoomChatModelPtr &last) {
        // Just the batch's last line is announced. While the combo send button shows, nothing is;
        // recieveSendGiftsFinishNotification makes up for it later.
        if (!m_neighbours.comboSendShowing())
            insertModel(last);
    });
}

void LQLiveChatDataSourceHelper::recieveSomeoneEnterNotification(const LQNotification &notification)
{
    const auto frame = notification.objectAs<LQSocketMessagePtr>();
    if (!frame || isOtherRoom(*frame))
        return;
    const RoomChatModelPtr model = roomChatModelFromSocketModel(*frame);
    if (!model)
        return;
    const QVariantMap body = frame->getJsonDict();
    const QVariantMap tips = body.value(QStringLiteral("tips")).toMap();
    model->type = QString::number(RoomChatModel::kArrival);
    // The arrival gets an ID made here, replacing one from the frame, as the lines are looked up
    // by ID.
    model->ID = newLocalID();
    model->color = tips.value(QStringLiteral("color")).toList();
    model->mark = tips.value(QStringLiteral("mark")).toList();
    model->imgMark = tips.value(QStringLiteral("imgMark")).toList();
    model->imgType = tips.value(QStringLiteral("imgType")).toList();
    model->msg = asText(body.value(QStringLiteral("content")));
    if (model->msg.isEmpty())
        model->msg = asText(tips.value(QStringLiteral("msg")));
    if (isTooLong(*model))
        return;

    const RoomChatModelPtr last = m_lines.empty() ? nullptr : m_lines.back().model;
    const bool combo = m_neighbours.comboSendShowing();
    // Three ways follow. A transient arrival at the lowest visible row is swapped in its cell; one
    // that is out of view, or there during a combo, is replaced in the data without telling the
    // delegate; otherwise the line is added and announced.
    if (isTransientArrival(last) && m_tableView && m_tableView->lowestVisibleModel() == last
        && !combo) {
        // Checked before the old arrival is removed, so a refused model leaves the list as it was.
        if (isRefused(model, this))
            return;
        const LQLiveChatRenderedLine rendered = LQLiveChatRenderer::render(*model, m_context);
        removeModel(last);
        addModelWithAttributedString(rendered.text, rendered.height, model);
        changeLowestRow(last, model);
    } else if (isTransientArrival(last)) {
        removeModel(last);
        addModel(model);
    } else if (addModel(model) && !combo) {
        // Queued behind the insert that addModel has just posted, so the line is stored when the
        // delegate hears of it.
        queue([this, model] { insertModel(model); });
    }
}

// Announces the newest line, which covers the lines that came unannounced during the combo.
void LQLiveChatDataSourceHelper::recieveSendGiftsFinishNotification()
{
    if (!m_lines.empty())
        insertModel(m_lines.back().model);
}

void LQLiveChatDataSourceHelper::addPusherTipWithMessage(
    const QString &message, const QString &from)
{
    auto model = std::make_shared<RoomChatModel>();
    model->ID = newLocalID();
    model->type = QString::number(RoomChatModel::kHostTip);
    model->msg = message;
    model->nickname = from;
    // An empty message is refused by addModel, and then the delegate hears nothing.
    if (addModel(model))
        queue([this, model] { insertModel(model); });
}

void LQLiveChatDataSourceHelper::addMySentMessage(const QString &text, bool isBullet)
{
    if (text.isEmpty())
        return;
    auto model = std::make_shared<RoomChatModel>();
    model->ID = newLocalID();
    // Without a stored user the line still goes in, with the sender's fields left unset.
    if (const auto me = LQCacheDataShare::shareStore()->userDetailInfo()) {
        model->face = me->face;
        model->isnew = me->isnew;
        model->lev = me->lev;
        model->level = me->level;
        model->nickname = me->nickname;
        model->sex = me->sex;
        model->uid = me->uid;
    }
    model->toNickName = QStringLiteral("");
    model->toUid = QStringLiteral("0");
    model->type = QString::number(RoomChatModel::kText);
    model->msg = text;
    model->danmu = isBullet ? QStringLiteral("1") : QStringLiteral("0");
    // Goes through renderInOrder and not addModel, so the line takes its turn behind batches still
    // being rendered. A danmu of "1" also makes it a bullet once it is inserted.
    renderInOrder({ model }, [this](const RoomChatModelPtr &line) { insertModel(line); });
}

RoomChatModelPtr LQLiveChatDataSourceHelper::systemWarnModel() const
{
    auto model = std::make_shared<RoomChatModel>();
    model->ID = newLocalID();
    model->nickname = kRulesTitle;
    const QVariant stored
        = LQUserDefaultsStore::readUserDefaultsWithKey(QStringLiteral("RoomTipMessageString"));
    // The stored tip can be a map with a content entry or a plain string; other kinds, or an empty
    // text, fall back to the built-in rules.
    model->msg = stored.typeId() == QMetaType::QVariantMap
        ? asText(stored.toMap().value(QStringLiteral("content")))
        : (stored.typeId() == QMetaType::QString ? stored.toString() : QString());
    if (model->msg.isEmpty())
        model->msg = kBuiltInRules;
    model->type = QString::number(RoomChatModel::kRulesNotice);
    return model;
}

void LQLiveChatDataSourceHelper::addSystemTipMessage()
{
    const RoomChatModelPtr model = systemWarnModel();
    const auto rendered = renderAndQueue(model);
    if (!rendered)
        return;
    queue([this, model] { insertModel(model); });
    if (m_tableView) {
        // Pushes the single row to the bottom of the table: with a table 500 high and a row of 60
        // including its margin, the top inset is 440. The height comes from the render, as the
        // line is not inserted yet.
        const qreal top = m_tableView->frame().height() - (rendered->height + kRowMargin);
        m_tableView->setContentInset(ui::EdgeInsets { top, 0, 0, 0 });
    }
}

RoomChatModelPtr LQLiveChatDataSourceHelper::roomChatModelFromSocketModel(
    const LQSocketMessageModel &frame)
{
    const QVariantMap body = frame.getJsonDict();
    // The room's bonds, guardian and activity news share the chat's command
    // and carry no code: not a line, and no failure either.
    if (!body.contains(QStringLiteral("code")))
        return nullptr;
    // Read through text, so that 1 and "1" both count as success; a value that is no number
    // becomes 0 and is treated as a failure.
    const int code = body.value(QStringLiteral("code")).toString().toInt();
    if (code != 1) {
        dealWithCode(code);
        return nullptr;
    }
    auto model = std::make_shared<RoomChatModel>();
    const QVariant msg = body.value(QStringLiteral("msg"));
    QVariant id;
    // The shape of msg decides where the fields come from: with a string they are in the body and
    // msgdata, with a map in msg itself, and otherwise in the body and, if it is a map, user.
    if (msg.typeId() == QMetaType::QString) {
        const QVariantMap data = body.value(QStringLiteral("msgdata")).toMap();
        model->setValueWithDict(body);
        model->setValueWithDict(data);
        id = data.value(QStringLiteral("id"));
    } else if (msg.typeId() == QMetaType::QVariantMap) {
        model->setValueWithDict(msg);
        id = msg.toMap().value(QStringLiteral("id"));
    } else {
        model->setValueWithDict(body);
        const QVariant user = body.value(QStringLiteral("user"));
        if (user.typeId() == QMetaType::QVariantMap)
            model->setValueWithDict(user);
    }
    // The id is set last and as text, over what the dictionaries put there. The shape without a
    // msg string or map has no id of its own here and keeps the model's ID.
    if (id.isValid() && !id.isNull())
        model->ID = asText(id);
    return model;
}

void LQLiveChatDataSourceHelper::dealWithCode(int code)
{
    QString message;
    switch (code) {
    case -20028:
        message = QStringLiteral("---> 包房聊天数据错误 内容不能超过2048个字符 code:%1");
        break;
    case -20011:
        message = QStringLiteral("---> 包房聊天接收数据错误 用户被禁言 code:%1");
        break;
    case -20000:
        message = QStringLiteral("---> 包房聊天接收数据错误 用户不在包房中 code:%1");
        break;
    case -1:
        message = QStringLiteral("---> 包房聊天接收数据错误 code:%1");
        break;
    default:
        message = QStringLiteral("---> 包房聊天数据错误 未知错误 code:%1");
        break;
    }
    LQLog(message.arg(code));
    // This code is also posted under its own name, so that others can react; the rest are just
    // logged.
    if (code == -20000)
        LQNotificationCenter::sendNotificationWithName(QStringLiteral("-20000"));
}
