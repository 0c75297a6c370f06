// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ProgramIcon.h"

#include <QApplication>
#include <QEvent>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <algorithm>

namespace quirindo {

namespace {

// QIcon's own engine decodes every file added to it at once and keeps it;
// this one reads a size from its file when it is asked for. Every mode and
// state shows the same picture.
class ProgramIconEngine final : public QIconEngine {
public:
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = Side(size);
        if (side <= 0) {
            return {};
        }
        const int* drawn = std::lower_bound(ProgramIconSizes.begin(), ProgramIconSizes.end(), side);
        QImage image = QImageReader(QStringLiteral(":/icon/quirindo-%1.png").arg(*drawn)).read();
        if (*drawn != side) {
            image = image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        // Kept as decoded, with straight alpha: the X11 plug-in wants it so
        // and would convert a premultiplied pixmap back.
        return QPixmap::fromImage(std::move(image), Qt::NoFormatConversion);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = Side(size);
        return {side, side};
    }

    // Largest first: the X11 plug-in decodes the sizes in this order into
    // one growing buffer, and holds less at once when the largest comes first.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (auto side = ProgramIconSizes.rbegin(); side != ProgramIconSizes.rend(); ++side) {
            sizes.append(QSize(*side, *side));
        }
        return sizes;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device()->devicePixelRatioF();
        QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
        drawn.setDevicePixelRatio(ratio);
        const QSizeF shown = drawn.deviceIndependentSize();
        painter->drawPixmap(QRectF(rect).center() - QPointF(shown.width(), shown.height()) / 2, drawn);
    }

    QIconEngine* clone() const override { return new ProgramIconEngine; }

    QString key() const override { return QStringLiteral("ProgramIconEngine"); }

private:
    // The side of the square pixmap for a request: it fits the request and is
    // never larger than the largest drawing.
    static int Side(QSize size) { return std::min({size.width(), size.height(), ProgramIconSizes.back()}); }
};

// Watches a window for its first paint, then hands the icon over once that
// frame is on screen (the queued call runs after the paint has been flushed).
class FirstFrameWatch final : public QObject {
public:
    explicit FirstFrameWatch(QWidget& window) : QObject(&window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                qApp, [] { QApplication::setWindowIcon(ProgramIcon()); }, Qt::QueuedConnection);
            deleteLater();
        }
        return false;
    }
};

}  // namespace

QIcon ProgramIcon() { return QIcon(new ProgramIconEngine); }

void SetProgramIconAfterFirstFrame(QWidget& window) { new FirstFrameWatch(window); }

}  // namespace quirindo
