/*
 * Sums up a finished broadcast in four figures over a dimmed picture, with one button that fires
 * clickBlock. The constructor creates the captions and values separately, and layoutSubviews pairs
 * them by index. updateViewWithDataDict fills in the values and the picture; until it runs the
 * figures have no text from here.
 */
#include "LQVideoEndView.h"

#include "Button.h"
#include "ImageView.h"
#include "LQImageViewWebImage.h"
#include "LQLiveEndStyle.h"
#include "Label.h"

#include <cmath>

namespace
{
constexpr qint64 kMinuteMs = 60'000;
constexpr qint64 kHourMs = 3'600'000;
constexpr qreal kTitleTopFraction = 0.16;
constexpr qreal kStatsTopFraction = 0.32;
constexpr qreal kStatRowHeightPt = 56;
constexpr qreal kValueHeightPt = 30;
} // namespace

LQVideoEndView::LQVideoEndView(const QRectF &frame)
    : ui::View(frame)
    , m_headerImageView(std::make_shared<ui::ImageView>())
    , m_dimView(std::make_shared<ui::View>())
    , m_titleLabel(std::make_shared<ui::Label>())
    , m_videoTimeLabel(std::make_shared<ui::Label>())
    , m_bondLabel(std::make_shared<ui::Label>())
    , m_onlookersLabel(std::make_shared<ui::Label>())
    , m_likeLabel(std::make_shared<ui::Label>())
    , m_backButton(ui::Button::create())
{
    setBackgroundColor(Qt::black);
    m_headerImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    // An aspect-filled picture can be larger than its frame, so the overflow has to be cut off.
    m_headerImageView->setClipsToBounds(true);
    addSubview(m_headerImageView);
    m_dimView->setBackgroundColor(LQLiveEndStyle::kDim);
    addSubview(m_dimView);
    LQLiveEndStyle::styleTitle(*m_titleLabel, QStringLiteral("直播已结束"));
    addSubview(m_titleLabel);
    // The order must match the values array in layoutSubviews (duration, bonds, onlookers, likes),
    // or figures appear over the wrong caption.
    const QString captions[] = { QStringLiteral("直播时长"), QStringLiteral("获得羁绊"),
        QStringLiteral("观看人数"), QStringLiteral("收获点赞") };
    for (const QString &text : captions) {
        auto caption = std::make_shared<ui::Label>();
        LQLiveEndStyle::styleCaption(*caption, text);
        addSubview(caption);
        m_captions.push_back(caption);
    }
    for (const auto &value : { m_videoTimeLabel, m_bondLabel, m_onlookersLabel, m_likeLabel }) {
        LQLiveEndStyle::styleValue(*value);
        addSubview(value);
    }
    LQLiveEndStyle::styleWideButton(*m_backButton, QStringLiteral("返回首页"));
    m_backButton->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) {
        if (clickBlock)
            clickBlock();
    });
    addSubview(m_backButton);
}

QString LQVideoEndView::durationText(qint64 ms)
{
    // Drops the milliseconds before the unit is chosen, so 59 999 ms reads 59 seconds.
    const qint64 seconds = ms / 1000;
    if (ms < kMinuteMs)
        return QStringLiteral("%1秒").arg(seconds);
    // Rounds up from whole seconds: 61 000 ms gives 2 minutes, while 60 999 ms gives 1 because its
    // remainder is already gone. Just under an hour can read 60 minutes.
    if (ms < kHourMs)
        return QStringLiteral("%1分钟").arg(qint64(std::ceil(double(seconds) / 60.0)));
    // The inner division is on integers and discards spare seconds: 5 430 000 ms is 5430 s, 90
    // whole minutes, shown as 1.5. Exactly one hour reads 1.0.
    return QStringLiteral("%1小时").arg(double(seconds / 60) / 60.0, 0, 'f', 1);
}

void LQVideoEndView::updateViewWithDataDict(const QVariantMap &dict)
{
    // A missing or non-numeric duration converts to 0 and reads as zero seconds.
    m_videoTimeLabel->setText(durationText(dict.value(QStringLiteral("times")).toLongLong()));
    m_bondLabel->setText(LQLiveEndStyle::numberText(dict.value(QStringLiteral("bonds"))));
    m_onlookersLabel->setText(LQLiveEndStyle::numberText(dict.value(QStringLiteral("looknum"))));
    m_likeLabel->setText(LQLiveEndStyle::numberText(dict.value(QStringLiteral("likenum"))));
    LQImageViewWebImage::setBluredWebImageSubURLString(*m_headerImageView,
        dict.value(QStringLiteral("face")).toString(),
        ui::Image::named(QStringLiteral("icon_vevozev_default")));
    setNeedsLayout();
}

void LQVideoEndView::layoutSubviews()
{
    ui::View::layoutSubviews();
    const QRectF b = bounds();
    m_headerImageView->setFrame(b);
    m_dimView->setFrame(b);
    m_titleLabel->setFrame(QRectF(0, b.height() * kTitleTopFraction, b.width(), 36));
    const std::shared_ptr<ui::Label> values[]
        = { m_videoTimeLabel, m_bondLabel, m_onlookersLabel, m_likeLabel };
    // Two columns of two rows.
    const qreal columnWidth = b.width() / 2;
    // The remainder picks the column and the quotient the row. In a 400 by 600 view the rows start
    // at 192 and 272, so index 3 (likes) lands at x 200, y 272, with its caption at 302.
    for (int i = 0; i < 4; ++i) {
        const qreal x = (i % 2) * columnWidth;
        const qreal y = b.height() * kStatsTopFraction + (i / 2) * (kStatRowHeightPt + 24);
        values[i]->setFrame(QRectF(x, y, columnWidth, kValueHeightPt));
        // at() throws if there are fewer captions than values, where plain indexing would read
        // past the end.
        m_captions.at(size_t(i))->setFrame(QRectF(x, y + kValueHeightPt, columnWidth, 20));
    }
    LQLiveEndStyle::placeWideButton(*m_backButton, b, b.height() * 0.72);
}
