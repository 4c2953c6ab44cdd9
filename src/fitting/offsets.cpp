// The item offset: the hidden edits that carry the arrow controls' values, and the steps the
// arrows take.

#include <charconv>
#include <string>

#include "app/form1.h"
#include "fitting/offset_history.h"
#include "raster/exceptions.h"

namespace {

// The whole text as a decimal integer (a leading minus allowed), else a conversion error.
int TextToInt(const std::string& text) {
    const char* last = text.data() + text.size();
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), last, value);
    if (error != std::errc() || end != last)
        throw EConvertError("'" + text + "' is not a valid integer value");
    return value;
}

}  // namespace

void TForm1::Edit1Change(TObject*) {
    const int value = TextToInt(Edit1->Text());
    OffsetX = value;
    Label1->SetCaption("X: " + std::to_string(OffsetX));
    UpdateItemLocation();
}

void TForm1::Edit2Change(TObject*) {
    const int value = TextToInt(Edit2->Text());
    // The upper arrow raises the value and must move the item up. Negated in 64 bits so that the
    // most negative value cannot overflow; it wraps to itself, as the narrowing is modular.
    OffsetY = static_cast<int>(-static_cast<long long>(value));
    Label2->SetCaption("Y: " + std::to_string(OffsetY));
    UpdateItemLocation();
}

// A run of steps in one direction, by the arrows or the keys, is one step of the history.
void TForm1::UpXClick(TObject*, TUDBtnType Button) {
    if (!OffsetHistory) return;
    OffsetHistory->Record({OffsetX, OffsetY},
                          Button == TUDBtnType::btNext ? TOffsetRun::Right : TOffsetRun::Left);
}

void TForm1::UpYClick(TObject*, TUDBtnType Button) {
    if (!OffsetHistory) return;
    OffsetHistory->Record({OffsetX, OffsetY},
                          Button == TUDBtnType::btNext ? TOffsetRun::Up : TOffsetRun::Down);
}

void TForm1::MoveItemTo(TPoint offset) {
    UpX->SetPosition(offset.X);
    UpY->SetPosition(-offset.Y);
}
