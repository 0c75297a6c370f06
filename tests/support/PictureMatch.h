// SPDX-License-Identifier: GPL-3.0-or-later
// PictureMatch.h: whether a drawn picture is the picture it should be, within the
// difference that anti-aliased drawing shows from one machine to another.
//
// Qt draws the same anti-aliased edges a little differently on different machines: a few
// edge pixels come out a level or two apart. A real change (a shape moved, grown or
// recoloured) changes many pixels by much more. So a pixel counts as different only when
// one of its channels, alpha included, is off by more than `channel` levels, and two
// pictures match when at most `share` of their pixels are different. Pixels are compared
// premultiplied, as they cover what lies under them. Needs QtGui only.
#pragma once

#include <QImage>
#include <QString>

namespace quirindo::testing {

struct PictureTolerance {
    int channel = 8;       // levels (0..255) a channel may be off in a pixel that is the same
    double share = 0.001;  // of all pixels (0..1), the most that may be off by more
};

// Empty when `actual` has the size of `expected` and matches it within `tolerance`;
// otherwise a sentence for the test's failure message that says how much differs.
QString PictureDifference(const QImage& actual, const QImage& expected, PictureTolerance tolerance = {});

}  // namespace quirindo::testing
