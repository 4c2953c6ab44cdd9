#include "toolkit/group_box_style.h"

#include <qdrawutil.h>
#include <QApplication>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>

#include "toolkit/png_picture.h"

namespace {

// Fusion's frame picture (Fusion is the program's style), drawn as Fusion draws it: stretched
// between 6-pixel corners, its top edge lowered by the title's height, or a radio indicator's
// if taller, plus 3.
const char* const FusionFramePicture =
    ":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png";
constexpr int FrameCorner = 6;
constexpr int TitleGap = 3;

}  // namespace

GroupBoxStyle::GroupBoxStyle()
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name())),
      frame_(baseStyle()->name().compare("fusion", Qt::CaseInsensitive) == 0
                 ? QPixmap::fromImage(ReadPngPicture(FusionFramePicture))
                 : QPixmap()) {}

void GroupBoxStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const {
    if (element != PE_FrameGroupBox || frame_.isNull()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const int top = std::max(pixelMetric(PM_ExclusiveIndicatorHeight, option, widget),
                             option->fontMetrics.height()) +
                    TitleGap;
    qDrawBorderPixmap(painter, option->rect.adjusted(0, top, 0, 0),
                      QMargins(FrameCorner, FrameCorner, FrameCorner, FrameCorner), frame_);
}
