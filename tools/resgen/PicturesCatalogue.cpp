// The stand-in service's catalogue pictures (data/images): each gift of the
// catalogue as its own picture over a glow of its colour, and each of the 30
// emotions as its own face or gesture, so that nothing in a panel looks like
// its neighbour. Drawn from the emoji font and shapes.
#include "Picture.h"

#include <QPainterPath>
#include <QRadialGradient>

namespace resgen
{
namespace
{

const QSizeF kGiftPt(80, 80);
const QSizeF kEmotionPt(48, 48);

// One emoji, centred, at a size relative to the box.
void emoji(QPainter &p, const QRectF &r, const QString &text, qreal share)
{
    QFont font(QStringLiteral("Noto Color Emoji"));
    font.setPixelSize(int(r.height() * share));
    p.setFont(font);
    p.setPen(Qt::black); // a glyph needs a pen, even one in colour
    p.drawText(r, Qt::AlignCenter, text);
}

// A soft round glow behind a gift, in its own colour.
void glow(QPainter &p, const QRectF &r, const QColor &tint)
{
    QRadialGradient light(r.center(), r.width() / 2);
    QColor inner = tint;
    inner.setAlpha(150);
    QColor outer = tint;
    outer.setAlpha(0);
    light.setColorAt(0, inner);
    light.setColorAt(0.55, QColor(tint.red(), tint.green(), tint.blue(), 70));
    light.setColorAt(1, outer);
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    p.drawEllipse(r);
}

// A pinwheel on its stick: four folded blades in turn.
void pinwheel(QPainter &p, const QRectF &r)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF hub(r.center().x(), r.top() + r.height() * 0.42);
    p.setPen(QPen(QColor("#8D6E63"), r.width() * 0.05, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(hub, QPointF(hub.x(), r.bottom() - r.height() * 0.06));
    const QColor blades[]
        = { QColor("#FF5252"), QColor("#FFD740"), QColor("#40C4FF"), QColor("#69F0AE") };
    const qreal arm = r.width() * 0.34;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(hub);
        p.rotate(90.0 * i + 15);
        QPainterPath blade;
        blade.moveTo(0, 0);
        blade.lineTo(0, -arm);
        blade.quadTo(arm * 0.75, -arm * 0.75, arm * 0.55, -arm * 0.1);
        blade.closeSubpath();
        p.setBrush(blades[i]);
        p.drawPath(blade);
        p.restore();
    }
    p.setBrush(Qt::white);
    p.drawEllipse(hub, r.width() * 0.05, r.width() * 0.05);
}

struct Gift {
    const char *gid;
    const char *emoji; // empty: drawn from shapes
    const char *tint;
};

// The catalogue of data/config/gift.json, gift by gift.
const Gift kGifts[] = {
    { "101", "🍬", "#FF80AB" }, // 彩虹糖
    { "102", "🌹", "#FF1744" }, // 玫瑰
    { "103", "😘", "#FF80AB" }, // 么么哒
    { "104", "🍭", "#EA80FC" }, // 棒棒糖
    { "105", "💋", "#F50057" }, // 香吻
    { "106", "🎂", "#FFAB40" }, // 蛋糕
    { "107", "🧸", "#BCAAA4" }, // 抱抱熊
    { "108", "🏎️", "#FF3D00" }, // 跑车模型
    { "109", "👑", "#FFD600" }, // 皇冠
    { "20008", "🦞", "#FF6E40" }, // 龙虾
    { "20009", "🐖", "#F8BBD0" }, // 烤乳猪
    { "20018", "👠", "#D50000" }, // 高跟鞋
    { "20010", "🍷", "#AD1457" }, // 红酒
    { "20019", "💍", "#80D8FF" }, // 钻戒
    { "20020", "💘", "#FF4081" }, // 丘比特
    { "110", "👏", "#FFD180" }, // 掌声
    { "201", "🌼", "#FFEA00" }, // 金币花
    { "202", "🐥", "#FFEB3B" }, // 小黄鸭
    { "203", "🍺", "#FFC400" }, // 啤酒
    { "204", "", "#40C4FF" }, // 风车
    { "205", "🎈", "#FF5252" }, // 气球
    { "206", "🎆", "#7C4DFF" }, // 烟花
    { "207", "🏰", "#90A4AE" }, // 城堡
};

// The emotions of data/config/expression.json, in their order (1 to 30).
const char *const kEmotions[] = {
    "🙂", // 微笑
    "😄", // 大笑
    "😊", // 害羞
    "😭", // 流泪
    "😠", // 生气
    "😮", // 惊讶
    "👍", // 点赞
    "❤️", // 爱心
    "👏", // 鼓掌
    "👋", // 再见
    "😏", // 得意
    "😎", // 酷
    "🥰", // 可爱
    "😐", // 发呆
    "🤭", // 偷笑
    "😫", // 抓狂
    "🥺", // 委屈
    "🤔", // 疑问
    "😵", // 晕
    "😞", // 衰
    "🤗", // 抱抱
    "😘", // 亲亲
    "😜", // 调皮
    "😢", // 难过
    "💪", // 奋斗
    "😪", // 困
    "😴", // 睡觉
    "🤝", // 握手
    "✌️", // 胜利
    "💃", // 跳舞
};

std::vector<ServicePicture> catalogue()
{
    std::vector<ServicePicture> pictures;
    for (const Gift &gift : kGifts) {
        pictures.push_back({ QStringLiteral("gift/") + QLatin1String(gift.gid), kGiftPt,
            [gift](QPainter &p, const QRectF &r) {
                glow(p, r, QColor(QLatin1String(gift.tint)));
                const QRectF inner = r.adjusted(
                    r.width() * 0.12, r.height() * 0.1, -r.width() * 0.12, -r.height() * 0.14);
                if (*gift.emoji)
                    emoji(p, inner, QString::fromUtf8(gift.emoji), 0.78);
                else
                    pinwheel(p, inner);
            } });
    }
    int epid = 0;
    for (const char *face : kEmotions) {
        pictures.push_back({ QStringLiteral("emotion/%1").arg(++epid), kEmotionPt,
            [face](QPainter &p, const QRectF &r) { emoji(p, r, QString::fromUtf8(face), 0.8); } });
    }
    return pictures;
}

const ServicePictureSet kCatalogue(catalogue());

} // namespace
} // namespace resgen
