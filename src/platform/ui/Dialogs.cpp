/*
 * Routes every message box, question, file dialog and font dialog through one Dialogs object.
 * dialogs() returns the object installed by setDialogs, or otherwise a static QtDialogs that shows
 * real Qt dialogs. The free functions are the entry points; each passes through dialogs(), which
 * first ends any table reads. ScriptedDialogs installs itself while it lives, records each
 * dialog's kind and text, and answers from queues of answers, file names and fonts. Both
 * implementations add the default extension to a chosen save name.
 */
#include "platform/ui/Dialogs.h"

#include "platform/table/Table.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QMessageBox>

namespace Ui {

namespace {

QString caption()
{
    const QString name = QApplication::applicationDisplayName();
    // An empty display name falls back to a fixed caption.
    return name.isEmpty() ? QStringLiteral("Tarnel") : name;
}

Dialogs *&current()
{
    // Null means no replacement is installed.
    static Dialogs *installed = nullptr;
    return installed;
}

QString withExtension(const QString &name, const FileDialogOptions &options)
{
    // With extension "adi", "log" becomes "log.adi" and "log.txt" is unchanged. An empty name, as
    // from a cancelled dialog, stays empty.
    if (name.isEmpty() || options.defaultExtension.isEmpty() || !QFileInfo(name).suffix().isEmpty())
        return name;
    return name + u'.' + options.defaultExtension;
}

// Every box shows its text as it is: texts from files, pages and tables (an
// ADIF record's call, a table file's name) are never read as markup.
QMessageBox::StandardButton showBox(QMessageBox::Icon icon, const QString &text,
                                    QMessageBox::StandardButtons buttons)
{
    // The parent is the active window, which may be null.
    QMessageBox box(icon, caption(), text, buttons, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    // A short message would make the box too narrow for its caption; the box
    // sets its own size, so room is asked for inside it.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(captionWidth(&box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return QMessageBox::StandardButton(box.exec());
}

} // namespace

Dialogs &dialogs()
{
    // The operator may take his time over a dialog: no table file is held
    // in a handler's read meanwhile.
    Db::ReadScope::endReads();
    static QtDialogs qtDialogs;
    // An installed replacement takes precedence over the Qt dialogs.
    return current() ? *current() : qtDialogs;
}

Dialogs *setDialogs(Dialogs *replacement)
{
    // The previous object is returned so the caller can restore it; restoring null brings back the
    // Qt dialogs.
    Dialogs *previous = current();
    current() = replacement;
    return previous;
}

void showWarning(const QString &text) { dialogs().warning(text); }
void showInformation(const QString &text) { dialogs().information(text); }
Answer askYesNoCancel(const QString &text) { return dialogs().question(text, true); }
Answer askYesNo(const QString &text) { return dialogs().question(text, false); }
void showError(const QString &text) { dialogs().error(text); }
QString openFileName(const FileDialogOptions &options) { return dialogs().openFileName(options); }
QString saveFileName(const FileDialogOptions &options) { return dialogs().saveFileName(options); }
std::optional<QFont> chooseFont(const QFont &initial) { return dialogs().font(initial); }

bool FontDialog::execute()
{
    // `font` is both the input and the result; it is unchanged when the dialog is cancelled, and
    // the function returns true only when a font was chosen.
    const std::optional<QFont> chosen = chooseFont(font);
    if (chosen)
        font = *chosen;
    return chosen.has_value();
}

// ------------------------------------------------------------------ Qt's

void QtDialogs::warning(const QString &text)
{
    showBox(QMessageBox::Warning, text, QMessageBox::Ok);
}

void QtDialogs::information(const QString &text)
{
    showBox(QMessageBox::Information, text, QMessageBox::Ok);
}

Answer QtDialogs::question(const QString &text, bool cancel)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (cancel)
        buttons |= QMessageBox::Cancel;
    switch (showBox(QMessageBox::Question, text, buttons)) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    // Any other result, such as Escape or closing the box, counts as Cancel when Cancel was
    // offered and as No otherwise.
    default: return cancel ? Answer::Cancel : Answer::No;
    }
}

void QtDialogs::error(const QString &text)
{
    showBox(QMessageBox::Critical, text, QMessageBox::Ok);
}

QString QtDialogs::openFileName(const FileDialogOptions &options)
{
    QString start = options.directory;
    // The default name is joined onto the start directory.
    if (!options.defaultName.isEmpty())
        start = QDir(start).filePath(options.defaultName);
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), options.title, start, options.filter);
}

QString QtDialogs::saveFileName(const FileDialogOptions &options)
{
    QString start = options.directory;
    if (!options.defaultName.isEmpty())
        start = QDir(start).filePath(options.defaultName);
    // The extension is added after the dialog closes, so an empty, cancelled result stays empty.
    return withExtension(
        QFileDialog::getSaveFileName(QApplication::activeWindow(), options.title, start, options.filter), options);
}

std::optional<QFont> QtDialogs::font(const QFont &initial)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, QApplication::activeWindow());
    // A cancelled dialog gives no font.
    if (!ok)
        return std::nullopt;
    return chosen;
}

// -------------------------------------------------------------- scripted

ScriptedDialogs::ScriptedDialogs() : previous_(setDialogs(this)) {}

ScriptedDialogs::~ScriptedDialogs()
{
    // Puts back whatever was installed when this object was made.
    setDialogs(previous_);
}

void ScriptedDialogs::record(Shown::Kind kind, const QString &text)
{
    // The entry is stored first, so onShow receives the recorded entry; onShow may be empty.
    shown.append({kind, text});
    if (onShow)
        onShow(shown.last());
}

void ScriptedDialogs::warning(const QString &text)
{
    record(Shown::Warning, text);
}

void ScriptedDialogs::information(const QString &text)
{
    record(Shown::Information, text);
}

Answer ScriptedDialogs::question(const QString &text, bool cancel)
{
    record(Shown::Question, text);
    // An empty queue behaves like dismissing the box, as QtDialogs does.
    if (answers.empty())
        return cancel ? Answer::Cancel : Answer::No;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
}

void ScriptedDialogs::error(const QString &text)
{
    record(Shown::Error, text);
}

QString ScriptedDialogs::openFileName(const FileDialogOptions &options)
{
    // The options are kept so that tests can check titles, filters and default names.
    fileDialogs.append(options);
    record(Shown::OpenFile, options.title);
    if (fileNames.empty())
        return {};
    const QString name = fileNames.front();
    fileNames.pop_front();
    return name;
}

QString ScriptedDialogs::saveFileName(const FileDialogOptions &options)
{
    fileDialogs.append(options);
    record(Shown::SaveFile, options.title);
    if (fileNames.empty())
        return {};
    const QString name = fileNames.front();
    fileNames.pop_front();
    // Applies the same extension rule as the real save dialog.
    return withExtension(name, options);
}

std::optional<QFont> ScriptedDialogs::font(const QFont &initial)
{
    // A font dialog is recorded by the family of its initial font.
    record(Shown::Font, initial.family());
    if (fonts.empty())
        return std::nullopt;
    const QFont chosen = fonts.front();
    fonts.pop_front();
    return chosen;
}

QStringList ScriptedDialogs::texts(Shown::Kind kind) const
{
    QStringList result;
    // Texts come back in the order they were shown.
    for (const Shown &s : shown)
        if (s.kind == kind)
            result << s.text;
    return result;
}

} // namespace Ui
