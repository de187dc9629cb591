#pragma once

#include "LayoutLabel.h"

#include <QMap>

class LQLiveChatLabel;

class LQLiveChatLabelDelegate
{
public:
    virtual ~LQLiveChatLabelDelegate() = default;
    virtual void label(LQLiveChatLabel &label, const QString &onClickCustomLink) = 0;
};

// A chat row's text, drawn from the layout its line was rendered with. Ranges
// of it can be links: a touch that ends on one reports its value.
class LQLiveChatLabel : public ui::LayoutLabel
{
public:
    explicit LQLiveChatLabel(const QRectF &frame = {});

    // Colours (and underlines) the range and records value under it; nothing
    // for an empty value, an empty range or one past the text.
    void addCustomLink(const QString &value, int location, int length, const QColor &color = {},
        bool underline = false);
    void cleanCustomLink() { m_customLinkDict.clear(); }
    // Links by range, "{location, length}".
    const QMap<QString, QString> &customLinkDict() const { return m_customLinkDict; }
    // The text index under a point; 0 where there is no text.
    int indexAtPoint(const QPointF &point) const;

    LQLiveChatLabelDelegate *delegate = nullptr; // not owned

    static QString rangeKey(int location, int length);

protected:
    void touchesBegan(const ui::TouchSet &touches, const ui::Event &event) override;
    void touchesEnded(const ui::TouchSet &touches, const ui::Event &event) override;

private:
    QMap<QString, QString> m_customLinkDict;
};
