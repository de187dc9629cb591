#pragma once

#include "LQOfficialCardCell.h"

namespace ui
{
class RichTextLabel;
}

// Type 2: a picture loaded from its full address, the title and two lines of
// content whose links report their exact text to clickedOnLinkBlock.
class LQOfficialImageTableViewCell : public LQOfficialCardCell
{
public:
    static inline const QString kReuseId = QStringLiteral("LQOfficialImageTableViewCell");
    static inline const QString kPlaceholder = QStringLiteral("YaoXin_Official_Default");
    static constexpr int kContentLines = 2;
    static constexpr qreal kPictureRatio = 0.6;

    explicit LQOfficialImageTableViewCell(const QString &reuseIdentifier = kReuseId);
    // ceil(0.6 x (screen width - 48) + 56 + the two-line content's height).
    static qreal getHeightWithModel(const LQOfficialMessageModel &model);

    void setDataWithModel(const LQOfficialMessageModel &model) override;
    ui::ImageView &imgImageView() const { return *m_imgImageView; }
    ui::Label &titleLabel() const { return *m_titleLabel; }
    ui::RichTextLabel &contentAttrLabel() const { return *m_contentAttrLabel; }
    qreal contentAttrHeight() const { return m_contentAttrHeight; }
    std::function<void(const QString &link)> clickedOnLinkBlock;
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> m_imgImageView;
    std::shared_ptr<ui::Label> m_titleLabel;
    std::shared_ptr<ui::RichTextLabel> m_contentAttrLabel;
    qreal m_contentAttrHeight = 0;
};
