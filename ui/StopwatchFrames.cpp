// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/StopwatchFrames.h"

#include <QGuiApplication>
#include <QWidget>

#if QT_CONFIG(xcb) && defined(QUIRINDO_HAVE_XCB)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
// Selects the X11 half of the code below. It needs both a Qt built with xcb and QUIRINDO_HAVE_XCB
// from the build; without either, the empty versions at the end are compiled instead.
#define QUIRINDO_FRAMES_ON_X11 1
#endif

namespace quirindo {

#ifdef QUIRINDO_FRAMES_ON_X11

namespace {

xcb_connection_t* Connection(void* connection) { return static_cast<xcb_connection_t*>(connection); }

// Whether the pixels of a window of `depth` and `visual` are RGB32's:
// 32 bits each, blue in the lowest byte, in this machine's byte order.
bool TakesRgb32(xcb_connection_t* connection, quint8 depth, xcb_visualid_t visual)
{
    // Frames() copies 32-bit words from the picture straight into the request, with no conversion,
    // so a server with the other byte order is refused.
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) {
        return false;
    }
    // Depth and bits per pixel are separate things: a server may store depth 24 in 24 bits. Only
    // 32 bits let rows go out as whole words without padding.
    bool format = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
        format = format || (f.data->depth == depth && f.data->bits_per_pixel == 32);
    }
    if (!format || depth < 24) {
        return false;
    }
    for (auto screen = xcb_setup_roots_iterator(setup); screen.rem; xcb_screen_next(&screen)) {
        for (auto d = xcb_screen_allowed_depths_iterator(screen.data); d.rem; xcb_depth_next(&d)) {
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
                // The first match decides, as a visual's id is unique on the server. The masks
                // must be exactly red 0xff0000, green 0xff00 and blue 0xff, or colours would come
                // out exchanged.
                if (v.data->visual_id == visual) {
                    return d.data->depth == depth && v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                           v.data->red_mask == 0xff0000 && v.data->green_mask == 0xff00 && v.data->blue_mask == 0xff;
                }
            }
        }
    }
    return false;
}

// The X11 of the xcb platform (the offscreen platform may offer an X11
// interface without a connection).
xcb_connection_t* XcbConnection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

}  // namespace

// True only says that there is an xcb connection. Create() can still return null, for a fractional
// scale or an unsuitable visual, so its result has to be checked too.
bool StopwatchFrames::Available() { return XcbConnection() != nullptr; }

std::unique_ptr<StopwatchFrames> StopwatchFrames::Create(QWidget& display, const QRect& inside, ReadingPicture picture,
                                                         MonotonicClock clock, std::chrono::nanoseconds frame)
{
    xcb_connection_t* connection = XcbConnection();
    // The cast drops the fraction, so a scale of 1.25 gives 1, differs from the real ratio and is
    // refused; only whole ratios pass.
    const int ratio = static_cast<int>(display.devicePixelRatio());
    if (connection == nullptr || display.devicePixelRatioF() != ratio || !display.window()->internalWinId()) {
        return nullptr;
    }
    const auto parent = static_cast<xcb_window_t>(display.window()->internalWinId());
    // Both requests go out before either reply is awaited, which costs one round trip instead of
    // two. The replies are malloc'ed by xcb, hence std::free.
    const xcb_get_window_attributes_cookie_t attributesAsked = xcb_get_window_attributes(connection, parent);
    const xcb_get_geometry_cookie_t geometryAsked = xcb_get_geometry(connection, parent);
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(connection, attributesAsked, nullptr), &std::free);
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(connection, geometryAsked, nullptr), &std::free);
    if (!attributes || !geometry || !TakesRgb32(connection, geometry->depth, attributes->visual)) {
        return nullptr;
    }

    // Over the inside, in the window's device pixels; it paints nothing by
    // itself and takes no input (clicks go to the window beneath).
    const QRect place(display.mapTo(display.window(), inside.topLeft()) * ratio, inside.size() * ratio);
    // A child window of the same depth and visual as its parent, created unmapped: nothing shows
    // until Frames() has a first picture. At ratio 2, an inside at (10, 5) of 60x20 becomes (20,
    // 10) of 120x40.
    const xcb_window_t window = xcb_generate_id(connection);
    const quint32 none = XCB_BACK_PIXMAP_NONE;
    xcb_create_window(connection, geometry->depth, window, parent, static_cast<int16_t>(place.x()),
                      static_cast<int16_t>(place.y()), static_cast<uint16_t>(place.width()),
                      static_cast<uint16_t>(place.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, attributes->visual,
                      XCB_CW_BACK_PIXMAP, &none);
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    xcb_create_gc(connection, gc, window, 0, nullptr);
    xcb_flush(connection);
    return std::unique_ptr<StopwatchFrames>(
        new StopwatchFrames(connection, window, gc, geometry->depth, std::move(picture), std::move(clock), frame));
}

StopwatchFrames::StopwatchFrames(void* connection, quint32 window, quint32 gc, quint8 depth, ReadingPicture picture,
                                 MonotonicClock clock, std::chrono::nanoseconds frame)
    : connection_(connection), window_(window), gc_(gc), depth_(depth), picture_(std::move(picture)),
      clock_(std::move(clock)), frame_(frame)
{
}

StopwatchFrames::~StopwatchFrames()
{
    // The thread uses the window and the graphics context, so it must have ended before they are
    // freed.
    Stop();
    xcb_free_gc(Connection(connection_), gc_);
    xcb_destroy_window(Connection(connection_), window_);
    xcb_flush(Connection(connection_));
}

// While the thread runs, this only replaces the run, which the thread picks up at its next frame.
// After Stop() it starts a new thread, with stop_ cleared first so that the loop does not end at
// once.
void StopwatchFrames::Start(const StopwatchRun& run)
{
    {
        const std::lock_guard lock(mutex_);
        run_ = run;
        stop_ = false;
    }
    if (!thread_.joinable()) {
        thread_ = std::thread([this] { Frames(); });
    }
}

void StopwatchFrames::Stop()
{
    if (!thread_.joinable()) {
        return;
    }
    {
        // Set under the mutex, so the change cannot fall between the thread's check of stop_ and
        // its going to sleep, where the notification would be lost.
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
    // Read without the lock: the thread, which sets it, has been joined.
    if (mapped_) {
        // On the window's own connection, after what it has sent: the
        // display's own painting beneath comes to view when the server
        // tells the window so.
        xcb_unmap_window(Connection(connection_), window_);
        xcb_flush(Connection(connection_));
        mapped_ = false;
    }
}

// The thread: a picture at each frame, from the clock, at frame times
// counted from its start (a late frame does not move the next ones).
void StopwatchFrames::Frames()
{
    xcb_connection_t* connection = Connection(connection_);
    picture_.Forget();  // the window over the inside comes up empty: all of the first picture goes
    auto next = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex_);
    while (!stop_) {
        // Copied under the lock, then drawn and sent without it, so Start() and Stop() need not
        // wait for the mutex while a picture is made.
        const StopwatchRun run = run_;
        lock.unlock();
        QRect changed;
        if (picture_.Show(QString::fromStdString(Stopwatch::ReadingAfter(run.Elapsed(clock_()))), changed) &&
            !changed.isEmpty()) {
            const QImage& picture = picture_.picture();
            // The changed rectangle is packed without gaps, since the picture's own rows may be
            // longer. For 10x20 pixels that is 200 words, or 800 bytes, and row 3 begins at word
            // 30.
            sent_.resize(static_cast<std::size_t>(changed.width()) * static_cast<std::size_t>(changed.height()));
            for (int y = 0; y < changed.height(); ++y) {
                const auto* line = reinterpret_cast<const quint32*>(picture.constScanLine(changed.top() + y));
                std::copy_n(line + changed.left(), changed.width(),
                            sent_.begin() + static_cast<std::ptrdiff_t>(y) * changed.width());
            }
            // Mapped before the image is sent, because the server discards what is drawn into an
            // unmapped window. Both requests leave in the same flush.
            if (!mapped_) {
                xcb_map_window(connection, window_);  // over the display's own picture, now the same
                mapped_ = true;
            }
            xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, static_cast<uint16_t>(changed.width()),
                          static_cast<uint16_t>(changed.height()), static_cast<int16_t>(changed.left()),
                          static_cast<int16_t>(changed.top()), 0, depth_,
                          static_cast<uint32_t>(sent_.size() * sizeof(quint32)),
                          reinterpret_cast<const uint8_t*>(sent_.data()));
            xcb_flush(connection);
        }
        const auto now = std::chrono::steady_clock::now();
        // With 16 ms frames and a frame due at 100, finishing at 105 keeps the next at 116.
        // Finishing at 130 has missed 116, so the next is 146: missed frames are skipped, not made
        // up in a burst.
        next += frame_;
        if (next < now) {
            next = now + frame_;
        }
        lock.lock();
        // Gives up the mutex while it sleeps and holds it again on return, as the loop's check of
        // stop_ needs. Stop() ends the sleep early; a new run does not.
        wake_.wait_until(lock, next, [this] { return stop_; });
    }
}

#else  // not on X11

bool StopwatchFrames::Available() { return false; }
// Always null here, so callers need the same fallback as for a refused window on X11.
std::unique_ptr<StopwatchFrames> StopwatchFrames::Create(QWidget&, const QRect&, ReadingPicture, MonotonicClock,
                                                         std::chrono::nanoseconds)
{
    return nullptr;
}

StopwatchFrames::~StopwatchFrames() = default;
void StopwatchFrames::Start(const StopwatchRun&) {}
void StopwatchFrames::Stop() {}
void StopwatchFrames::Frames() {}

#endif

}  // namespace quirindo
