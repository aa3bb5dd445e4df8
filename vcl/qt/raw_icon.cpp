#include "raw_icon.h"

#include <QDir>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QResource>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct RawImage {
    int side;
    QByteArray pixels; // shares the resource's bytes when they are stored uncompressed
};

class RawPixelIconEngine final : public QIconEngine {
public:
    explicit RawPixelIconEngine(std::vector<RawImage> images) : images_(std::move(images)) {}

    QIconEngine* clone() const override { return new RawPixelIconEngine(images_); }
    QString key() const override { return QStringLiteral("RawPixelIconEngine"); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const RawImage& image : images_) sizes.append(QSize(image.side, image.side));
        return sizes;
    }

    // As Qt's own pixmap engine: the smallest image that covers the size, scaled down to it;
    // never scaled up past the largest.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const RawImage* image = Covering(size);
        if (image == nullptr) return {};
        return QSize(image->side, image->side).boundedTo(size);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const RawImage* raw = Covering(size);
        if (raw == nullptr || size.isEmpty()) return {};
        // A copy: the resource's bytes carry no promise of the alignment QImage needs.
        QImage image(raw->side, raw->side, QImage::Format_ARGB32_Premultiplied);
        std::memcpy(image.bits(), raw->pixels.constData(), size_t(raw->pixels.size()));
        const QSize fitted = actualSize(size, mode, state);
        if (fitted != image.size()) image = image.scaled(fitted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return QPixmap::fromImage(std::move(image));
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPixmap drawn = pixmap(rect.size() * painter->device()->devicePixelRatio(), mode, state);
        painter->drawPixmap(rect, drawn);
    }

private:
    const RawImage* Covering(const QSize& size) const
    {
        if (images_.empty()) return nullptr;
        const int wanted = std::max(size.width(), size.height());
        for (const RawImage& image : images_)
            if (image.side >= wanted) return &image;
        return &images_.back();
    }

    std::vector<RawImage> images_; // by side, smallest first
};

// The file's bytes, without a copy when the resource keeps them uncompressed.
QByteArray ResourceBytes(const QString& path)
{
    const QResource resource(path);
    if (!resource.isValid()) return {};
    if (resource.compressionAlgorithm() == QResource::NoCompression)
        return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), qsizetype(resource.size()));
    return resource.uncompressedData();
}

} // namespace

QIcon RawPixelIcon(const QString& folder)
{
    std::vector<RawImage> images;
    // No name filter: it would compile a regular expression, which alone costs more memory
    // than the icon.
    for (const QString& file : QDir(folder).entryList(QDir::Files)) {
        if (!file.endsWith(QLatin1String(".argb"))) continue;
        const int side = file.section(QLatin1Char('x'), 0, 0).toInt();
        QByteArray pixels = ResourceBytes(folder + QLatin1Char('/') + file);
        if (side <= 0 || pixels.size() != qsizetype(side) * side * 4) continue; // not one of ours
        images.push_back({side, std::move(pixels)});
    }
    if (images.empty()) return {};
    std::sort(images.begin(), images.end(), [](const RawImage& a, const RawImage& b) { return a.side < b.side; });
    return QIcon(new RawPixelIconEngine(std::move(images)));
}
