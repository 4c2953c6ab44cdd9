/*
 * TImage32 owns the composition that its Surface widget paints. layers_ mirrors the composition's
 * layers in their order for hit tests. Repaint clears the surface drawings, flushes the changes
 * and paints at once.
 */
#include "toolkit/image32.h"

#include <algorithm>

#include "toolkit/image32_surface.h"

TImage32::TImage32(TForm* owner, int width, int height)
    : TControl(owner, new Surface(*this)), composition_(width, height) {
    surface_ = static_cast<Surface*>(Widget());
    surface_->resize(width, height);
    composition_.SetColor(Color32(color_));
    // The view never takes the keyboard focus, and SetTabStop leaves it so.
    SetTabStopPolicy(Qt::NoFocus);
}

// The surface paints from the composition: it goes first.
TImage32::~TImage32() {
    // TControl's destructor then finds its QPointer null.
    delete surface_;
}

void TImage32::SetColor(TColor color) {
    color_ = color;
    composition_.SetColor(Color32(color));
}

TBitmapLayer& TImage32::AddBitmapLayer() {
    TBitmapLayer& layer = composition_.AddBitmapLayer();
    layers_.push_back(&layer);
    return layer;
}

void TImage32::RemoveLayer(TBitmapLayer& layer) {
    std::erase(layers_, &layer);
    composition_.RemoveLayer(layer);
}

TBitmapLayer* TImage32::LayerAt(int x, int y) const {
    // The walk starts from the last added layer, so the topmost wins. Right and bottom are
    // exclusive: (0,0)-(10,10) holds x 0 to 9.
    for (auto layer = layers_.rbegin(); layer != layers_.rend(); ++layer) {
        const TRect r = (*layer)->DestinationRect();
        if ((*layer)->Visible() && !(*layer)->Bitmap().Empty() && x >= r.Left && x < r.Right &&
            y >= r.Top && y < r.Bottom) {
            return *layer;
        }
    }
    return nullptr;
}

void TImage32::Repaint() {
    // ClearPicture and Flush only schedule their areas, and repaint then paints them all now.
    surface_->ClearPicture();
    surface_->Flush();
    surface_->repaint();
}
