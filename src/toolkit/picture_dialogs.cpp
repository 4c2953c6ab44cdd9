#include "toolkit/picture_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLineEdit>
#include <QListView>
#include <QStringList>
#include <QUrl>

#include "toolkit/picture_panel.h"

namespace {

// "Text|patterns|Text|patterns" as Qt's name filters "Text (patterns)". A text that already
// ends with its patterns in parentheses is shown as it stands.
QStringList NameFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& text = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(';', ' ');
        const QString suffix = " (" + patterns + ")";
        filters << (text.endsWith("(" + patterns + ")") ? text : text + suffix);
    }
    return filters;
}

void ApplySettings(QFileDialog& dialog, const PictureDialogSettings& settings) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowTitle(QString::fromStdString(settings.Title));
    dialog.setAcceptMode(settings.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Any typed name is accepted, whether or not it exists; one file only.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, settings.Save);
    dialog.setDefaultSuffix(QString::fromStdString(settings.DefaultExt));
    dialog.setSizeGripEnabled(true);

    const QStringList filters = NameFilters(settings.Filter);
    dialog.setNameFilters(filters);
    if (settings.FilterIndex >= 1 && settings.FilterIndex <= filters.size()) {
        dialog.selectNameFilter(filters[settings.FilterIndex - 1]);
    }
    if (!settings.InitialDir.empty()) {
        dialog.setDirectory(QString::fromStdString(settings.InitialDir));
    }
    if (!settings.FileName.empty()) dialog.selectFile(QString::fromStdString(settings.FileName));

    QList<QUrl> places = dialog.sidebarUrls();
    for (const std::string& place : settings.Places) {
        const QString folder = QString::fromStdString(place);
        if (QFileInfo(folder).isDir()) places << QUrl::fromLocalFile(folder);
    }
    dialog.setSidebarUrls(places);
}

// A name as the dialog takes it: a relative one from the folder shown.
QString FullName(const QFileDialog& dialog, const QString& name) {
    return QFileInfo(name).isAbsolute() ? name : dialog.directory().filePath(name);
}

// Whether the file list's current item is the file at path.
bool IsListsCurrent(const QFileDialog& dialog, const QString& path) {
    const auto* list = dialog.findChild<QListView*>("listView");
    const auto* model = list != nullptr ? qobject_cast<QFileSystemModel*>(list->model()) : nullptr;
    if (model == nullptr || !list->currentIndex().isValid()) return false;
    return QFileInfo(model->filePath(list->currentIndex())).absoluteFilePath() ==
           QFileInfo(path).absoluteFilePath();
}

// The picture panel goes to the right of the file list, over the dialog's full height. It
// follows the list's current item, and the name box where a name is typed there. A file
// selected from the start (the dialog's list does not announce it) shows at once.
void AddPicturePanel(QFileDialog& dialog, const PictureDialogSettings& settings) {
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (grid == nullptr) return;
    auto* panel = new PicturePanel(settings.Reader, &dialog);
    grid->addWidget(panel, 0, grid->columnCount(), grid->rowCount(), 1);
    QObject::connect(&dialog, &QFileDialog::currentChanged, panel, &PicturePanel::ShowFile);
    if (auto* nameBox = dialog.findChild<QLineEdit*>("fileNameEdit")) {
        QObject::connect(nameBox, &QLineEdit::textChanged, panel,
                         [&dialog, panel](const QString& name) {
                             const QString path = FullName(dialog, name);
                             panel->ShowName(path, !name.isEmpty() && IsListsCurrent(dialog, path));
                         });
    }
    if (settings.FileName.empty()) return;
    panel->ShowFile(FullName(dialog, QString::fromStdString(settings.FileName)));
}

PictureDialogAnswer RunQtFileDialog(const PictureDialogSettings& settings, QWidget* parent) {
    QFileDialog dialog(parent);
    ApplySettings(dialog, settings);
    if (settings.Reader) AddPicturePanel(dialog, settings);
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return {};
    return {true, chosen.first().toStdString()};
}

PictureDialogRunner& Runner() {
    static PictureDialogRunner runner = RunQtFileDialog;
    return runner;
}

}  // namespace

void SetPictureDialogRunner(PictureDialogRunner runner) {
    Runner() = runner ? std::move(runner) : PictureDialogRunner(RunQtFileDialog);
}

TPictureDialog::TPictureDialog(bool save, QWidget* owner) : save_(save), owner_(owner) {}

bool TPictureDialog::Execute() {
    PictureDialogSettings settings;
    settings.Save = save_;
    settings.Title = Title;
    settings.Filter = Filter;
    settings.FilterIndex = FilterIndex;
    settings.DefaultExt = DefaultExt;
    settings.InitialDir = InitialDir;
    settings.Places = Places;
    settings.FileName = fileName_;
    settings.Reader = Reader;
    const PictureDialogAnswer answer = Runner()(settings, owner_);
    if (!answer.Accepted) return false;
    fileName_ = answer.FileName;
    return true;
}
