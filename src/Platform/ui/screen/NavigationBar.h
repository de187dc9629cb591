#pragma once

#include "NavigationItem.h"
#include "View.h"

#include <QFont>

#include <functional>

namespace ui
{

class BarButtonView;

// The bar above a navigation stack: a band under the status bar with the
// top screen's title (or title view) in the middle, its items at the edges
// and a back button when there is a screen to go back to. Translucent bars
// let the content run beneath them; opaque ones push it down.
class NavigationBar : public View
{
public:
    static constexpr qreal kStatusBarHeight = 20;
    static constexpr qreal kBarHeight = 44;
    static constexpr qreal kHeight = kStatusBarHeight + kBarHeight;
    static constexpr qreal kEdgeMargin = 16;
    static constexpr qreal kItemGap = 8;

    struct TitleAttributes {
        QColor color = Qt::black;
        QFont font;
        QColor shadowColor; // invalid: no shadow
        QPointF shadowOffset { 0, 1 };
    };

    NavigationBar();
    ~NavigationBar() override;

    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool translucent);
    QColor barTintColor() const { return m_barTintColor; }
    void setBarTintColor(const QColor &color);
    bool isShadowHidden() const { return m_shadowHidden; }
    void setShadowHidden(bool hidden);
    // 0 makes the background transparent (content shows through the band).
    qreal backgroundAlpha() const { return m_backgroundAlpha; }
    void setBackgroundAlpha(qreal alpha);
    const TitleAttributes &titleTextAttributes() const { return m_titleAttributes; }
    void setTitleTextAttributes(const TitleAttributes &attributes);

    // The item on show; backTitle is the back button's text (empty: none).
    void showItem(NavigationItem *item, const QString &backTitle);
    // Null once the item's screen is gone.
    NavigationItem *topItem() const { return m_itemLifetime.expired() ? nullptr : m_item; }
    void setBackAction(std::function<void()> action) { m_backAction = std::move(action); }
    // The default back button while one is shown (tests tap it).
    View *backButton() const;
    // Where the title is drawn, in bar coordinates (empty with a title view).
    QRectF titleRect() const;

    void layoutSubviews() override;
    void draw(QPainter &painter, const QRectF &rect) override;
    QRectF opaqueContentRect(const QRectF &rect) const override;

private:
    // The colour the bar's band is filled with.
    QColor bandColor() const;
    void rebuild();
    View::Ptr viewFor(const BarButtonItem::Ptr &item);

    // Guarded: the item lives in a screen that may go before this bar.
    NavigationItem *m_item = nullptr;
    std::weak_ptr<const void> m_itemLifetime;
    QString m_backTitle;
    std::function<void()> m_backAction;
    std::shared_ptr<BarButtonView> m_backButton;
    std::vector<View::Ptr> m_itemViews;
    TitleAttributes m_titleAttributes;
    QColor m_barTintColor;
    qreal m_backgroundAlpha = 1.0;
    qreal m_leftExtent = 0;
    qreal m_rightExtent = 0;
    bool m_translucent = true;
    bool m_shadowHidden = false;
};

} // namespace ui
