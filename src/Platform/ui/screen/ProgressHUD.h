#pragma once

#include "View.h"

#include <QFont>

namespace ui
{

class ActivityIndicator;

// A progress overlay: a spinning indicator and an optional line of text in
// a dark box, over a clear layer that covers its host view and takes every
// touch meant for what lies beneath. Overlays on one view stack; one call
// hides them all.
class ProgressHUD : public View
{
public:
    static constexpr qint64 kFadeDurationMs = 300;

    explicit ProgressHUD(const QRectF &frame);

    static std::shared_ptr<ProgressHUD> showHUDAddedTo(View *view, bool animated);
    // Hides every overlay on the view (those shown by others too); the count hidden.
    static int hideAllHUDsForView(View *view, bool animated);
    // The overlays on the view that are not on their way out.
    static std::vector<ProgressHUD *> allHUDsForView(View *view);

    QString labelText() const { return m_labelText; }
    void setLabelText(const QString &text);
    QFont labelFont() const { return m_labelFont; }
    void setLabelFont(const QFont &font);
    bool isHiding() const { return m_hiding; }
    void hide(bool animated);
    QRectF boxRect() const;

    // Takes touches from the moment it is shown, while it still fades in.
    View *hitTest(const QPointF &point, const Event *event) override;
    void layoutSubviews() override;
    void draw(QPainter &painter, const QRectF &rect) override;
    ActivityIndicator *spinner() const { return m_spinner.get(); }

private:
    QRectF spinnerRect(const QRectF &box) const;

    QString m_labelText;
    QFont m_labelFont;
    std::shared_ptr<ActivityIndicator> m_spinner;
    bool m_hiding = false;
};

} // namespace ui
