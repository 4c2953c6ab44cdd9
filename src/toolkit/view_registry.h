#pragma once
// The application's hold on the live image views, which it must reach between events.

// Recomposes every view's changed areas and schedules their painting.
void FlushViews();

// Forgets a left press held on any view, so that its release clicks nothing.
void CancelViewPresses();
