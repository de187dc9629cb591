/*
 * Feeds a table view from a plain list of rows. Rows are added first, attach() then registers the
 * cell classes and makes the object both data source and delegate, and the table asks back for
 * heights and cells. Cells get their message by the usual set-up, after which drawn pictures
 * replace those that would otherwise have to be loaded. The object has to stay alive while the
 * table uses it.
 */
#pragma once

// A conversation as the chat's cell manager will draw it: one cell class per
// kind, row heights worked out once and kept, pictures handed in by message.
// Shared by the chat list's picture test and the chat scroll benchmark.
#include "LQChatEmotionCell.h"
#include "LQChatGiftCell.h"
#include "LQChatImageCell.h"
#include "LQChatInviteToRoomCell.h"
#include "LQChatLiveStreamCell.h"
#include "LQChatSystemCell.h"
#include "LQChatTextCell.h"
#include "LQSingleChatMessageModel.h"
#include "TableView.h"

#include <QLinearGradient>
#include <QPainter>

namespace chattest
{

// A drawn smiley and flat pictures stand in for what the service would send.
inline ui::Image smiley(int size)
{
    QImage bitmap(size * 2, size * 2, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    QPainter p(&bitmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xff, 0xcc, 0x33));
    p.setPen(QPen(QColor(0xcc, 0x88, 0x00), size / 10.0));
    p.drawEllipse(QRectF(2, 2, size * 2 - 4, size * 2 - 4));
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(size * 0.7, size * 0.8), size / 8.0, size / 8.0);
    p.drawEllipse(QPointF(size * 1.3, size * 0.8), size / 8.0, size / 8.0);
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from the right. From 200 over
    // 140 degrees the arc runs through 270, the bottom, which makes it a smile.
    p.drawArc(QRectF(size * 0.5, size * 0.7, size, size * 0.8), 200 * 16, 140 * 16);
    return ui::Image(bitmap, 2);
}

inline ui::Image photo(int w, int h, QColor from, QColor to)
{
    // QImage leaves new pixels uninitialised; the gradient fills the whole bitmap, so no clearing
    // is needed first.
    QImage bitmap(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&bitmap);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    p.fillRect(bitmap.rect(), g);
    return ui::Image(bitmap);
}

struct ChatRow {
    // Just the pointer is kept, so the text must outlive the row, as a literal or a cell's
    // kReuseIdentifier does.
    const char *reuse;
    int tipType = 0;
    std::shared_ptr<LQSingleChatMessageModel> model;
    ui::Image image;
};

class Conversation : public ui::TableViewDataSource, public ui::TableViewDelegate
{
public:
    std::vector<ChatRow> rows;

    void add(const char *reuse, const QVariantMap &fields, int tipType = 0, ui::Image image = {})
    {
        auto model = std::make_shared<LQSingleChatMessageModel>();
        model->setValueWithDict(fields);
        rows.push_back({ reuse, tipType, std::move(model), std::move(image) });
        m_heights.clear();
    }
    void attach(ui::TableView &table)
    {
        registerCell<LQChatTextCell>(table);
        registerCell<LQChatImageCell>(table);
        registerCell<LQChatEmotionCell>(table);
        registerCell<LQChatSystemCell>(table);
        registerCell<LQChatInviteToRoomCell>(table);
        registerCell<LQChatLiveStreamCell>(table);
        registerCell<LQChatGiftCell>(table);
        table.setDataSource(this);
        table.setDelegate(this);
    }

    int numberOfRowsInSection(ui::TableView &, int) override { return int(rows.size()); }
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &table, const ui::IndexPath &path) override
    {
        const ChatRow &row = rows[size_t(path.row)];
        // The result is used unchecked, so a row's reuse name must be registered on the table with
        // a class derived from LQChatBaseCell.
        auto cell
            = std::dynamic_pointer_cast<LQChatBaseCell>(table.dequeueReusableCell(row.reuse, path));
        // Set before the model, so that set-up already sees the row's tip type.
        cell->tipType = row.tipType;
        if (auto image = std::dynamic_pointer_cast<LQChatImageCell>(cell))
            image->setupCellWithSingleChatModel(row.model, row.image);
        else
            cell->setupCellWithSingleChatModel(row.model);
        // Comes after set-up, since the inline views stand for the emotion tokens of the text just
        // set.
        if (auto text = std::dynamic_pointer_cast<LQChatTextCell>(cell)) {
            for (const auto &view : text->messageLabel().inlineViews())
                view->setImage(m_inlineSmiley);
        }
        if (auto emotion = std::dynamic_pointer_cast<LQChatEmotionCell>(cell))
            emotion->emotionImageView().setImage(m_smiley);
        return cell;
    }
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override
    {
        // Heights are worked out for the whole list in one go and remade when the counts differ.
        // Change rows through add(), which drops the kept heights; swapping a row in place would
        // leave the old ones standing.
        if (m_heights.size() != rows.size()) {
            m_heights.clear();
            for (const ChatRow &row : rows)
                m_heights.push_back(heightOf(row));
        }
        return m_heights[size_t(path.row)];
    }

private:
    template <class Cell> static void registerCell(ui::TableView &table)
    {
        table.registerClass(
            Cell::kReuseIdentifier, [](const QString &id) { return std::make_shared<Cell>(id); });
    }
    // Text is measured for the side its cell will show, so the cell can use the same kept layout.
    // The 25 is the room a text row has beyond its text. Emotion, gift and room invitation rows
    // fall through to 70.
    static qreal heightOf(const ChatRow &row)
    {
        const QString reuse = row.reuse;
        if (reuse == LQChatTextCell::kReuseIdentifier)
            return LQChatTextCell::sizeForMessage(
                       row.model->content, LQChatBaseCell::sideForUid(row.model->uid))
                       .height()
                + 25;
        if (reuse == LQChatImageCell::kReuseIdentifier)
            return 160;
        if (reuse == LQChatSystemCell::kReuseIdentifier)
            return 40;
        if (reuse == LQChatLiveStreamCell::kReuseIdentifier)
            return LQChatLiveStreamCell::kRowHeight;
        // The red packets' rows (their cells are registered by who draws them).
        if (reuse == QLatin1String("cellRedPacketReuseIdentifier"))
            return 142;
        if (reuse == QLatin1String("cellRedPacketTipReuseIdentifier"))
            return 30;
        return 70;
    }

    std::vector<qreal> m_heights;
    ui::Image m_smiley = smiley(50);
    ui::Image m_inlineSmiley = smiley(int(LQChatTextCell::kEmotionSize));
};

} // namespace chattest
