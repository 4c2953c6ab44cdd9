#pragma once
// A horizontal track bar.

#include "toolkit/control.h"

class QSlider;
class TrackBarStyle;

enum class TTickMarks { tmBottomRight, tmTopLeft, tmBoth };

class TTrackBar : public TControl {
  public:
    explicit TTrackBar(TForm* owner);

    void SetRange(int min, int max);
    int Min() const;
    int Max() const;
    void SetPageSize(int pageSize);
    void SetLineSize(int lineSize);
    // A tick at every position, on the given side.
    void SetTickMarks(TTickMarks marks);
    // The thumb's length across the channel, where the style sizes its thumb that way.
    void SetThumbLength(int length);
    int ThumbLength() const;

    int Position() const;
    // The program's setting: OnChange runs when the position changes, never for the
    // position it already has.
    void SetPosition(int position);

    // Runs for every user scroll (key step, thumb move, end of drag), even when the position
    // stays, and for every change of position the program makes.
    TNotifyEvent OnChange;

  private:
    QSlider* Slider() const;

    TrackBarStyle* style_;  // owned by the slider
};
