#pragma once

#include "TableView.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"

#include <QVariantList>

// The inner list of a card: one 28-point line per item of the message. A
// line's labels are made once per line cell (tags 1 and 2) and kept on reuse.
// A tap on a line opens nothing.
class LQOfficialItemLinesView : public ui::TableView,
                                private ui::TableViewDataSource,
                                private ui::TableViewDelegate
{
public:
    enum class LineStyle {
        NameValue, // name at x 0, "cont" at x 80 in the item's colour (black without one)
        NameIconValue, // as NameValue, the value a button with the currency's picture
        Marked, // "name" with its "cont" span in "color"
    };
    static constexpr int kNameTag = 1;
    static constexpr int kValueTag = 2;
    static constexpr qreal kValueX = 80;
    static inline const QString kLineReuseId = QStringLiteral("UITableViewCell");
    static inline const QString kDiamondImage = QStringLiteral("common_assets_diamond_23x23");
    static inline const QString kCoinImage = QStringLiteral("common_assets_gold_23x23");

    explicit LQOfficialItemLinesView(LineStyle style);

    void setItems(const QVariantList &items);
    const QVariantList &dataSource() const { return m_items; }

private:
    int numberOfRowsInSection(ui::TableView &, int) override { return int(m_items.size()); }
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &table, const ui::IndexPath &path) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override;
    void didSelectRowAtIndexPath(ui::TableView &table, const ui::IndexPath &path) override;

    void fillNameValue(ui::TableViewCell &cell, const QVariantMap &item);
    void fillNameIconValue(ui::TableViewCell &cell, const QVariantMap &item);
    void fillMarked(ui::TableViewCell &cell, const QVariantMap &item);

    LineStyle m_style;
    QVariantList m_items;
};
