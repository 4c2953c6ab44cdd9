#pragma once
// The layered image view: shows a ViewComposition through its changed-area optimiser, and
// offers a canvas that reads what the window shows around it and draws onto its surface.

#include <memory>
#include <vector>

#include "raster/bitmap32.h"
#include "raster/bitmap_layer.h"
#include "raster/color32.h"
#include "raster/view_composition.h"
#include "toolkit/control.h"

enum class TShiftStateFlag {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32
};
using TShiftState = int;

using TImgMouseMoveEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int X, int Y, TBitmapLayer* Layer)>;

// A drag's whole view pixels from the pixel pressed on to the pixel under the pointer.
using TImgDragEvent = std::function<void(TObject* Sender, int DX, int DY)>;

class TImage32;

// A control's on-screen surface, in the control's client pixels.
class TControlCanvas {
  public:
    explicit TControlCanvas(TImage32& control) : control_(control) {}

    // What the window shows over area: the control's own displayed pixels, and outside the
    // control whatever the window shows there (its background, neighbouring controls); outside
    // the window, the window's colour. Alpha is 255 in every pixel.
    TBitmap32 ReadPixels(const TRect& area) const;
    // The same into result, whose allocation is reused when its size fits.
    void ReadPixels(const TRect& area, TBitmap32& result) const;

    // Copies sourceRect of source's surface onto destinationRect of this surface, stretched by
    // pixel replication; on the screen once pending messages have run.
    void CopyRect(const TRect& destinationRect, const TControlCanvas& source,
                  const TRect& sourceRect);

    void SetBrushColor(TColor color) { brushColor_ = color; }
    // A one-pixel frame in the brush colour just inside rect; on the screen once pending
    // messages have run.
    void FrameRect(const TRect& rect);

  private:
    TImage32& control_;
    TColor brushColor_ = clWhite;
    TBitmap32 copied_;  // CopyRect's source pixels, kept so that a refresh allocates nothing
};

class TImage32 : public TControl {
  public:
    TImage32(TForm* owner, int width, int height);
    ~TImage32() override;

    // Fills the view where the bitmap does not cover it.
    TColor Color() const { return color_; }
    void SetColor(TColor color);

    // The background image at the top-left pixel, scale 1; changes mark their area.
    TBitmap32& Bitmap() { return composition_.Bitmap(); }

    // The layer list, drawn over the bitmap in order.
    TBitmapLayer& AddBitmapLayer();
    void RemoveLayer(TBitmapLayer& layer);
    // The topmost visible layer with pixels whose rectangle holds the view pixel, or nullptr.
    TBitmapLayer* LayerAt(int x, int y) const;

    // Recomposes the changed areas and shows them now; what was drawn straight onto the
    // surface (CopyRect, FrameRect) goes, as with any repaint by the window system.
    void Repaint();

    // The pixels the view shows now (red, green and blue; alpha has no meaning): up to date
    // once pending messages have run or Repaint has returned.
    const TBitmap32& Displayed() const { return composition_.Buffer(); }

    TControlCanvas& Canvas() { return canvas_; }

    // A left press and release inside the view; a double click counts once.
    TNotifyEvent OnClick;
    // Every mouse move over the view, and outside it while a left press on it is held.
    TImgMouseMoveEvent OnMouseMove;
    // A drag with the middle button pressed on the view: OnMiddleDragStart at the press, then
    // OnMiddleDrag, before the move's OnMouseMove, whenever the view pixels between the pixel
    // pressed on and the one under the pointer change, over the view or beyond it, until the
    // release. None runs while a handler runs: a press then starts no drag, and a move then is
    // reported with the next one.
    TNotifyEvent OnMiddleDragStart;
    TImgDragEvent OnMiddleDrag;

  private:
    class Surface;
    friend class TControlCanvas;
    friend void FlushViews();
    friend void CancelViewPresses();

    ViewComposition composition_;
    std::vector<TBitmapLayer*> layers_;
    TColor color_ = clBlack;
    TControlCanvas canvas_{*this};
    Surface* surface_;
};
