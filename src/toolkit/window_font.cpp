#include "toolkit/window_font.h"

#include <QFile>
#include <QFontDatabase>

namespace {
const char* const TahomaFile = "/usr/share/wine/fonts/tahoma.ttf";
}

QFont WindowFont() {
    QString family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    const int tahoma =
        QFile::exists(TahomaFile) ? QFontDatabase::addApplicationFont(TahomaFile) : -1;
    if (tahoma >= 0 && !QFontDatabase::applicationFontFamilies(tahoma).isEmpty()) {
        family = QFontDatabase::applicationFontFamilies(tahoma).front();
    }
    QFont font(family);
    font.setPixelSize(11);  // 8 points at 96 dpi
    return font;
}

QFont LabelFont(const QFont& windowFont) {
    QFont font = windowFont;
    // Unhinted advances run about 2.5 % wider than the hinted ones the layout was measured
    // with; without this the background hint wraps and labels outgrow their places. Only
    // labels: elsewhere the squeeze runs letters together ("cl" reads as "d").
    font.setLetterSpacing(QFont::PercentageSpacing, 97.5);
    return font;
}
