#include "ImageReading.h"

#include "ImageStructure.h"
#include "PngOnePass.h"

#include <QDeadlineTimer>
#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace ui
{

// Bytes that stop coming once the deadline has passed or the work is
// abandoned: every read from then on fails. Not a QBuffer, whose bytes a
// JPEG decoder takes whole, reading nothing more through the device.
class CutOffInput : public QIODevice
{
public:
    CutOffInput(const QByteArray &bytes, ImageReading::Abandoned abandoned, int budgetMs)
        : m_bytes(bytes)
        , m_deadline(budgetMs)
        , m_abandoned(abandoned)
    {
        // Unbuffered: every read of the decoder comes here, and pos() is
        // where it reads.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool wasCutOff() const { return m_cutOff; }
    qint64 size() const override { return m_bytes.size(); }
    const QByteArray &bytes() const { return m_bytes; }
    // False from the deadline or the abandonment on.
    bool keepsComing()
    {
        if (!m_cutOff)
            m_cutOff = m_deadline.hasExpired() || (m_abandoned && m_abandoned());
        return !m_cutOff;
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (!keepsComing())
            return -1;
        const qint64 count = std::clamp<qint64>(m_bytes.size() - pos(), 0, maxSize);
        std::memcpy(data, m_bytes.constData() + pos(), size_t(count));
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    const QByteArray m_bytes;
    QDeadlineTimer m_deadline;
    ImageReading::Abandoned m_abandoned;
    bool m_cutOff = false;
};

ImageReading::ImageReading(
    const QByteArray &bytes, const QSize &shown, Abandoned abandoned, int budgetMs)
    : m_input(std::make_unique<CutOffInput>(bytes, abandoned, budgetMs))
    , m_reader(m_input.get())
{
    m_onePass = PngOnePass::takes(bytes, shown);
    const ImageStructure structure = ImageStructure::of(bytes,
        m_onePass ? ImageStructure::PngData::CheckedWhileDecoding
                  : ImageStructure::PngData::Inflated);
    if (!structure.admitted)
        return;
    m_canvas = structure.canvas.isEmpty() ? structure.screen.expandedTo(m_reader.size())
                                          : structure.canvas;
    const QSize decoded = ImageBounds::decodeSize(m_canvas, shown);
    if (decoded.isEmpty())
        return;
    if (decoded != m_canvas)
        m_reader.setScaledSize(decoded);
    m_admitted = true;
}

ImageReading::~ImageReading() = default;

bool ImageReading::wasCutOff() const
{
    return m_input->wasCutOff();
}

QImage ImageReading::read()
{
    if (!m_admitted)
        return {};
    QImage image = m_onePass
        ? PngOnePass::decode(m_input->bytes(), [this] { return m_input->keepsComing(); })
        : m_reader.read();
    return wasCutOff() ? QImage() : image;
}

} // namespace ui
