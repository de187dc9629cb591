/*
 * Draws one search hit, either as a person with two lines of text or as a room with a single
 * label. The table sets the keyword first and then one model; the setter fills the labels with
 * highlighted text and requests a layout, and layoutSubviews places everything from the stored
 * picture shape. As cells are reused, each look has to undo what the other left behind.
 */
#include "LQSearchTableViewCell.h"

#include "AttributedString.h"
#include "Font.h"
#include "ImageView.h"
#include "LQImageViewWebImage.h"
#include "LQYaoYouStyle.h"
#include "Label.h"
#include "UserText.h"

namespace
{
constexpr qreal kSearchHeadX = 15;
constexpr qreal kSearchHeadSide = 40;
constexpr qreal kSearchLineHeight = 20;
constexpr qreal kSearchNameFont = 15;
constexpr qreal kSearchContentFont = 13;
constexpr qreal kSearchRoomFont = 15;
constexpr qreal kSearchRoundedRadius = 5;
const QColor kSearchNameColour { 0x55, 0x55, 0x55 };
const QString kSearchPlaceholder = QStringLiteral("icon_vevozev_default");
} // namespace

const QColor LQSearchTableViewCell::kHighlight { 0x21, 0x22, 0x23 };

LQSearchTableViewCell::LQSearchTableViewCell(const QString &reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier)
{
    m_headPicImageView = std::make_shared<ui::ImageView>();
    m_headPicImageView->setClipsToBounds(true);
    m_nameLabel = std::make_shared<ui::Label>();
    m_nameLabel->setFont(ui::Font::system(kSearchNameFont));
    m_nameLabel->setTextColor(kSearchNameColour);
    m_contentLabel = std::make_shared<ui::Label>();
    m_contentLabel->setFont(ui::Font::system(kSearchContentFont));
    m_contentLabel->setTextColor(LQYaoYouStyle::kHintText);
    contentView().addSubview(m_headPicImageView);
    contentView().addSubview(m_nameLabel);
    contentView().addSubview(m_contentLabel);
}

// Finds the first exact match and colours that range alone. For text "abcabc" and keyword "bc" the
// match is at 1 with length 2, and the second "bc" at 4 stays plain. Without a match the text
// comes back uncoloured.
ui::AttributedString LQSearchTableViewCell::highlighted(
    const QString &text, const QString &keyword, const QColor &colour)
{
    ui::AttributedString shown(text);
    // indexOf finds an empty keyword at 0, so that case is turned into "no match" explicitly.
    const int at = keyword.isEmpty() ? -1 : int(text.indexOf(keyword, 0, Qt::CaseSensitive));
    if (at >= 0)
        shown.addAttributes({ .foregroundColor = colour }, at, int(keyword.size()));
    return shown;
}

// Common path of friends and chats. It reverses setLikeVevOzevModel on a reused cell: the room
// label goes, the picture is round again and both person labels reappear.
void LQSearchTableViewCell::showPerson(
    const QString &face, const QString &name, bool nameHighlighted, const QString &content)
{
    if (m_roomNameLabel) {
        m_roomNameLabel->removeFromSuperview();
        m_roomNameLabel.reset();
    }
    setHeadPicShape(0);
    m_nameLabel->setHidden(false);
    m_contentLabel->setHidden(false);
    // The match is sought in the converted name, since its position must fit the string the label
    // really shows.
    const QString shown = ui::UserText::name(name);
    m_nameLabel->setAttributedText(
        nameHighlighted ? highlighted(shown, m_keyword, kHighlight) : ui::AttributedString(shown));
    m_contentLabel->setAttributedText(highlighted(content, m_keyword, kHighlight));
    LQImageViewWebImage::setWebImageWithSubURLString(
        *m_headPicImageView, face, ui::Image::named(kSearchPlaceholder));
    setNeedsLayout();
}

// The keyword can be marked in both lines. With uid 3124 and keyword "12" the second line is
// "耀号:3124" and the mark starts at index 4. A null model leaves the cell as it was.
void LQSearchTableViewCell::setFriendModel(const std::shared_ptr<LQFriendInfosTableModel> &model)
{
    if (model)
        showPerson(model->face, model->markname.isEmpty() ? model->nickname : model->markname, true,
            QStringLiteral("耀号:%1").arg(model->uid));
}

// Passes false for the name, so the keyword is marked in the message alone, even if the name
// contains it too.
void LQSearchTableViewCell::setChatModel(const std::shared_ptr<LQSearchSingleChatModel> &model)
{
    if (model)
        showPerson(model->face, model->markname.isEmpty() ? model->nickname : model->markname,
            false, model->content);
}

// Hides the person labels instead of removing them, because showPerson reuses them, while the room
// label is created anew for each room.
void LQSearchTableViewCell::setLikeVevOzevModel(const std::shared_ptr<LQLikeVevOzevModel> &model)
{
    if (!model)
        return;
    setHeadPicShape(1);
    m_nameLabel->setHidden(true);
    m_contentLabel->setHidden(true);
    LQImageViewWebImage::setWebImageWithSubURLString(
        *m_headPicImageView, model->faceimg, ui::Image::named(kSearchPlaceholder));
    // A cell that showed a room before still has its label in the view; without this the two names
    // would overlap.
    if (m_roomNameLabel)
        m_roomNameLabel->removeFromSuperview();
    m_roomNameLabel = std::make_shared<ui::Label>();
    m_roomNameLabel->setFont(ui::Font::system(kSearchRoomFont, ui::Font::Weight::Light));
    m_roomNameLabel->setAttributedText(highlighted(model->roomName, m_keyword, kHighlight));
    contentView().addSubview(m_roomNameLabel);
    setNeedsLayout();
}

// Shape 0 makes the picture a circle, any other value gives slightly rounded corners. The radius
// itself is applied at the next layout.
void LQSearchTableViewCell::setHeadPicShape(int shape)
{
    m_headPicShape = shape;
    setNeedsLayout();
}

// Positions are taken from the middle of the row. In a box 320 wide and 60 high midY is 30: the
// picture spans y 10 to 50, text starts at x 63 and is 247 wide, the name spans y 9 to 29 and the
// content 31 to 51.
void LQSearchTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const QRectF box = contentView().bounds();
    const qreal midY = box.height() / 2;
    m_headPicImageView->setFrame(
        { kSearchHeadX, midY - kSearchHeadSide / 2, kSearchHeadSide, kSearchHeadSide });
    // Half the side, 20, turns the 40-point square into a circle.
    m_headPicImageView->setCornerRadius(
        m_headPicShape == 0 ? kSearchHeadSide / 2 : kSearchRoundedRadius);
    const qreal textX = kSearchHeadX + kSearchHeadSide + 8;
    m_nameLabel->setFrame(
        { textX, midY - kSearchLineHeight - 1, box.width() - textX - 10, kSearchLineHeight });
    m_contentLabel->setFrame({ textX, midY + 1, box.width() - textX - 10, kSearchLineHeight });
    // The label exists just while a room is shown; it takes the full height, as there is no second
    // line.
    if (m_roomNameLabel)
        m_roomNameLabel->setFrame({ textX, 0, box.width() - textX, box.height() });
}
