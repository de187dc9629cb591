#pragma once

#include "ActivityIndicator.h"
#include "Label.h"
#include "RefreshFooter.h"

#include <QString>

// The service's load-more footer: a short text with a small spinner at its
// left, below the list; pulled up past it and let go, the list loads the
// next page.
class LQRefreshAutoFooter : public ui::RefreshFooter
{
public:
    static constexpr qreal kHeight = 35;

    explicit LQRefreshAutoFooter(Callback refreshing = {});

    QString refreshingText = QStringLiteral("加载更多包房...");
    QString noMoreDataText = QStringLiteral("没有更多包房了");
    QString idleText; // kept, never shown
    // When set, the idle state shows it in place of the release hint.
    QString idleShownText;

    ui::Label &label() const { return *m_label; }
    ui::ActivityIndicator &loading() const { return *m_loading; }

protected:
    void prepare() override;
    void placeSubviews() override;
    void stateDidChange(State oldState, State newState) override;

private:
    void showText(const QString &text);
    void spin(bool on);

    std::shared_ptr<ui::Label> m_label;
    std::shared_ptr<ui::ActivityIndicator> m_loading;
};
