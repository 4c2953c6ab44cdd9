#include "app/startup_item.h"

#include <QTimer>

#include "app/form1.h"
#include "toolkit/dispatch.h"

void LoadItemWhenShown(TForm1& form, const std::string& fileName) {
    QTimer::singleShot(0, form.Widget(),
                       [&form, fileName] { Dispatch([&] { form.LoadItemFile(fileName); }); });
}
