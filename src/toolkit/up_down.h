#pragma once
// A pair of arrow buttons bound to an edit: each step writes the new value into the edit as
// plain decimal text. Holding an arrow repeats steps of one; at a limit a step does nothing.

#include <memory>

#include "toolkit/control.h"

class TEdit;

enum class TUDOrientation { udHorizontal, udVertical };
// The arrow a step went the way of: btNext the right or upper one, which raises the value.
enum class TUDBtnType { btNext, btPrev };
using TUDClickEvent = std::function<void(TObject* Sender, TUDBtnType Button)>;

class TUpDown : public TControl {
  public:
    TUpDown(TForm* owner, TUDOrientation orientation);
    ~TUpDown() override;

    void SetRange(int min, int max);
    // The number the associated edit holds, when it holds one within the range; else the last
    // value set or stepped to. Steps go from it.
    int Position() const;
    void SetPosition(int position);
    void SetIncrement(int increment);
    // The edit that carries the value; it takes the position's text at once.
    void SetAssociate(TEdit* edit);

    // One step as the arrows give it: +1 is the right or upper arrow. Several steps at once
    // make one change, stopping at the limit.
    void Step(int direction, int count = 1);

    // After each step that changed the value, by an arrow or a key, once the edit has taken the
    // new value; not when the program sets the position.
    TUDClickEvent OnClick;

  private:
    class KeyFilter;
    void WriteAssociate();

    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int increment_ = 1;
    TEdit* associate_ = nullptr;
    std::unique_ptr<KeyFilter> keyFilter_;
};
