#pragma once

#include "RefreshFooter.h"

#include <QString>

// The service's load-more footer: a short text with a small spinner at its
// left, below the list; pulled up past it and let go, the list loads the
// next page.
class LQRefreshAutoFooter : public ui::RefreshFooter {
public:
    static constexpr qreal kHeight = 35;

    explicit LQRefreshAutoFooter(Callback refreshing = {});

    QString refreshingText = QStringLiteral("加载更多包房...");
    QString noMoreDataText = QStringLiteral("没有更多包房了");
    QString idleText; // kept, never shown

    const QString &labelText() const { return m_labelText; }
    bool isLoadingAnimating() const { return m_spinning; }
    View &label() const { return *m_label; }
    View &loading() const { return *m_loading; }

protected:
    void prepare() override;
    void placeSubviews() override;
    void stateDidChange(State oldState, State newState) override;

private:
    void showText(const QString &text);

    View::Ptr m_label;
    View::Ptr m_loading;
    QString m_labelText;
    bool m_spinning = false;
};
