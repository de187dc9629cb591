#pragma once

#include "TableView.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"

#include <QVariantList>

// The messages tab's group page. There is no group service yet: it shows
// five blank group rows, a tap only flashes the row, and nothing fills
// datas.
class LQYaoGroupTableView : public ui::TableView,
                            private ui::TableViewDataSource,
                            private ui::TableViewDelegate
{
public:
    static constexpr int kRowCount = 5;
    static inline const QString kCellIdentifier = QStringLiteral("cell");

    explicit LQYaoGroupTableView(const QRectF &frame);

    QVariantList &datasP() { return m_datas; }

    using ui::TableView::cellForRowAtIndexPath;
    using ui::TableView::numberOfRowsInSection;

private:
    int numberOfRowsInSection(ui::TableView &, int) override { return kRowCount; }
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &, const ui::IndexPath &path) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override;
    void didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override;

    QVariantList m_datas;
};
