#pragma once
// A shown main window with a folder of item files made in code, and the pixel rules a test
// states its expectations with (written out here, not taken from the program).

#include <QTest>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "codec/bitmap_fixture.h"
#include "form_fixture.h"
#include "raster/bitmap32.h"
#include "shown_pixels.h"

// An item picture given pixel by pixel.
struct ItemPicture {
    int Width = 0;
    int Height = 0;
    std::function<TColor32(int x, int y)> Pixel;
};

// The colours test items cycle through: both key ranges at their inner edges and corners, the
// first colours just outside them, and ordinary colours.
inline TColor32 PatternPixel(int x, int y) {
    static const TColor32 colours[] = {
        Color32(7, 7, 7), Color32(8, 7, 7),       Color32(248, 255, 250), Color32(247, 255, 255),
        Color32(0, 0, 0), Color32(255, 255, 255), Color32(200, 100, 60),  Color32(12, 240, 90),
        Color32(0, 0, 8), Color32(128, 128, 128), Color32(31, 63, 127),
    };
    constexpr int count = sizeof(colours) / sizeof(colours[0]);
    return colours[(x * 7 + y * 3) % count];
}

inline ItemPicture Pattern(int width, int height) {
    return {width, height, PatternPixel};
}

inline bool IsKeyColour(TColor32 c) {
    const auto all = [c](auto test) {
        return test(RedComponent(c)) && test(GreenComponent(c)) && test(BlueComponent(c));
    };
    return all([](int v) { return v <= 7; }) || all([](int v) { return v >= 248; });
}

// Red, green and blue: what reaches the screen.
inline TColor32 Rgb(TColor32 c) {
    return c & 0x00FFFFFF;
}

// An opaque item pixel over a view pixel at master alpha m (1 to 255).
inline TColor32 Mix(TColor32 item, TColor32 under, int m) {
    if (m == 255) return Rgb(item);
    const auto channel = [m](int s, int d) {
        return static_cast<std::uint8_t>((m * s + (256 - m) * d + 128) / 256);
    };
    return Color32(channel(RedComponent(item), RedComponent(under)),
                   channel(GreenComponent(item), GreenComponent(under)),
                   channel(BlueComponent(item), BlueComponent(under)), 0);
}

// Compares bitmap's pixels over area, under mask, with expected(x, y); reports the first
// difference only.
inline void ExpectPixels(const TBitmap32& bitmap, const TRect& area,
                         const std::function<TColor32(int, int)>& expected,
                         TColor32 mask = 0xFFFFFFFF) {
    for (int y = area.Top; y < area.Bottom; ++y) {
        for (int x = area.Left; x < area.Right; ++x) {
            const TColor32 actual = bitmap.Pixel(x, y) & mask;
            if (actual != expected(x, y)) {
                ADD_FAILURE() << "at (" << x << ", " << y << ") " << std::hex << actual
                              << ", expected " << expected(x, y);
                return;
            }
        }
    }
}

// A bitmap file of the picture, rows bottom first: 24 bits (opaque) or 32 bits (the alpha byte
// as given).
inline std::vector<std::uint8_t> ItemFileBytes(const ItemPicture& picture, int bitCount = 24) {
    BitmapFields fields;
    fields.width = picture.Width;
    fields.height = picture.Height;
    fields.bitCount = static_cast<std::uint16_t>(bitCount);
    const int bytesPerPixel = bitCount / 8;
    const int rowSize = (picture.Width * bytesPerPixel + 3) / 4 * 4;
    fields.pixels.assign(static_cast<std::size_t>(rowSize) * picture.Height, 0);
    for (int y = 0; y < picture.Height; ++y) {
        std::uint8_t* row =
            fields.pixels.data() + static_cast<std::size_t>(picture.Height - 1 - y) * rowSize;
        for (int x = 0; x < picture.Width; ++x) {
            const TColor32 c = picture.Pixel(x, y);
            std::uint8_t* p = row + x * bytesPerPixel;
            p[0] = BlueComponent(c);
            p[1] = GreenComponent(c);
            p[2] = RedComponent(c);
            if (bytesPerPixel == 4) p[3] = AlphaComponent(c);
        }
    }
    return BuildBitmapFile(fields);
}

// Everything a load, a mode switch or an export may change about the item and its controls.
struct ItemState {
    int Width, Height;
    std::vector<TColor32> Pixels;
    TFloatRect Location;
    TDrawMode DrawMode;
    int MasterAlpha;
    int OffsetX, OffsetY;
    std::string Label1, Label2, Edit1, Edit2, BlendCaption, FileName;
    int TrackBarPosition;
    bool TrackBarEnabled, BlendEnabled, SaveEnabled, UpXEnabled, UpYEnabled, ItemLoaded;

    bool operator==(const ItemState&) const = default;
};

inline void PrintTo(const ItemState& s, std::ostream* os) {
    std::size_t hash = 0;
    for (TColor32 p : s.Pixels) hash = hash * 31 + p;
    *os << s.Width << "x" << s.Height << " pixels#" << hash << " at (" << s.Location.Left << ", "
        << s.Location.Top << ", " << s.Location.Right << ", " << s.Location.Bottom << ") mode "
        << s.DrawMode << " alpha " << s.MasterAlpha << " offset (" << s.OffsetX << ", " << s.OffsetY
        << ") \"" << s.Label1 << "\" \"" << s.Label2 << "\" edits \"" << s.Edit1 << "\" \""
        << s.Edit2 << "\" \"" << s.BlendCaption << "\" file \"" << s.FileName << "\" track bar "
        << s.TrackBarPosition << " enabled " << s.TrackBarEnabled << s.BlendEnabled << s.SaveEnabled
        << s.UpXEnabled << s.UpYEnabled << " loaded " << s.ItemLoaded;
}

inline ItemState StateOf(const TForm1& form) {
    const TBitmap32& item = form.ItemLayer->Bitmap();
    return {item.Width(),
            item.Height(),
            std::vector<TColor32>(item.Bits(), item.Bits() + item.PixelCount()),
            form.ItemLayer->Location(),
            item.DrawMode(),
            item.MasterAlpha(),
            form.OffsetX,
            form.OffsetY,
            form.Label1->Caption(),
            form.Label2->Caption(),
            form.Edit1->Text(),
            form.Edit2->Text(),
            form.btnBlend->Caption(),
            form.oPicture->FileName(),
            form.TrackBar->Position(),
            form.TrackBar->Enabled(),
            form.btnBlend->Enabled(),
            form.btnSave->Enabled(),
            form.UpX->Enabled(),
            form.UpY->Enabled(),
            form.ItemLoaded};
}

class ItemTest : public FormTest {
  protected:
    void SetUp() override {
        FormTest::SetUp();
        Show();
    }

    std::string Write(const std::string& name, const ItemPicture& picture, int bitCount = 24) {
        return Folder.Write(name, ItemFileBytes(picture, bitCount));
    }

    // A click as the user gives it, through the window.
    void Click(TButton* button) {
        QTest::mouseClick(button->Widget(), Qt::LeftButton);
        Application->ProcessMessages();
    }

    void Load(const std::string& fileName) {
        AcceptNextDialog(fileName);
        Click(form->btnLoad);
    }

    // Moves the item as its arrow controls do: through the edits they write.
    void MoveItem(int x, int y) {
        form->Edit1->SetText(std::to_string(x));
        form->Edit2->SetText(std::to_string(-y));
    }

    // What the view shows on the screen once pending messages have run, red, green and blue.
    TColor32 Shown(int x, int y) {
        Application->ProcessMessages();
        return Rgb(ShownPixel(::Shown(form->Image->Widget()), x, y));
    }
    TColor32 Body(int x, int y) const { return Rgb(form->Bitmap32List->Bitmap(0).Pixel(x, y)); }

    // Compares the item layer's bitmap with the picture as read, with or without the keys.
    enum class Keyed { No, Yes };
    void ExpectItemBitmap(const ItemPicture& picture, Keyed keyed) {
        const TBitmap32& item = form->ItemLayer->Bitmap();
        ASSERT_EQ(item.Width(), picture.Width);
        ASSERT_EQ(item.Height(), picture.Height);
        ExpectPixels(item, item.BoundsRect(), [&](int x, int y) {
            const TColor32 pixel = picture.Pixel(x, y);
            return keyed == Keyed::Yes && IsKeyColour(pixel) ? Rgb(pixel) : pixel;
        });
    }

    // Compares what the view shows on the screen once pending messages have run with
    // expected(x, y), red, green and blue.
    void ExpectShown(const TRect& area, const std::function<TColor32(int, int)>& expected) {
        Application->ProcessMessages();
        ExpectPixels(OnScreen(form->Image->Widget()), area, expected, 0x00FFFFFF);
    }

    // The magnifier as the window shows it; at zoom 4 its centre shows the view's pixel under
    // the cursor.
    QImage Magnifier() {
        Application->ProcessMessages();
        return ::Shown(form->Image2->Widget());
    }
    TColor32 MagnifiedCentre() { return Rgb(ShownPixel(Magnifier(), 50, 50)); }

    TempFolder Folder;
};
