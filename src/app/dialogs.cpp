/*
 * Puts the window's questions and errors to the user through Qt's modal dialogs, each call
 * returning only once its dialog is closed. Both file choices go through RunFileDialog and differ
 * only in the accept mode. A cancelled question comes back as an empty optional, which callers can
 * tell from a value.
 */
#include "dialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>

#include "settings/series_settings.h"
#include "window_texts.h"

namespace zorvik::app {
namespace {

std::optional<FileChoice> RunFileDialog(QWidget* owner, const FileDialogSetup& setup,
                                        QFileDialog::AcceptMode mode) {
  QFileDialog dialog(owner);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  // The open dialog's filters are named without their patterns; the save
  // dialog's one name carries its own.
  if (mode == QFileDialog::AcceptOpen) dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setNameFilters(setup.filters);
  dialog.setDefaultSuffix(setup.defaultSuffix);
  if (mode == QFileDialog::AcceptSave) {
    // A typed name without extension takes the one of the chosen filter.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& f) {
      // For "PNG (*.png *.jpg)" the text after the first "*." is "png *.jpg)"; cutting at the
      // bracket and then at the space leaves "png".
      const qsizetype star = f.indexOf(QStringLiteral("*."));
      if (star >= 0) {
        dialog.setDefaultSuffix(f.mid(star + 2).section(QLatin1Char(')'), 0, 0).section(' ', 0, 0));
      }
    });
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  FileChoice choice;
  choice.path = dialog.selectedFiles().constFirst();
  // indexOf gives -1 for a name that is not in the list; it is raised to 0, the first filter.
  choice.filterIndex = std::max(0, int(setup.filters.indexOf(dialog.selectedNameFilter())));
  return choice;
}

}  // namespace

std::optional<FileChoice> QtDialogs::ChooseOpenFile(QWidget* owner, const FileDialogSetup& setup) {
  return RunFileDialog(owner, setup, QFileDialog::AcceptOpen);
}

std::optional<FileChoice> QtDialogs::ChooseSaveFile(QWidget* owner, const FileDialogSetup& setup) {
  return RunFileDialog(owner, setup, QFileDialog::AcceptSave);
}

void QtDialogs::ShowError(QWidget* owner, const Message& message) {
  QMessageBox box(QMessageBox::Critical, message.caption, message.text, QMessageBox::Ok, owner);
  // Texts carry names from the settings and the phone: never markup.
  box.setTextFormat(Qt::PlainText);
  if (message.foreground) {
    // The zero timer fires once exec() runs its event loop, since raising the box before it is
    // shown would have no effect. The box is also the context, so the call is dropped if the box
    // is gone.
    QTimer::singleShot(0, &box, [&box] {
      box.raise();
      box.activateWindow();
    });
  }
  box.exec();
}

std::optional<QString> QtDialogs::ChooseFolder(QWidget* owner, const QString& current) {
  const QString folder = QFileDialog::getExistingDirectory(
      owner, QText(WindowText::kChooseFolderTitle), current, QFileDialog::ShowDirsOnly);
  if (folder.isEmpty()) return std::nullopt;
  return folder;
}

std::optional<int> QtDialogs::AskRepeatSeconds(QWidget* owner, int current) {
  bool accepted = false;
  const int seconds =
      QInputDialog::getInt(owner, QText(WindowText::kRepeatTitle), QText(WindowText::kRepeatLabel),
                           current, 1, kMaxRepeatSeconds, 1, &accepted);
  // getInt returns a number even on cancel, so only the flag tells the two apart. With a minimum
  // of 1, an accepted answer is never 0.
  if (!accepted) return std::nullopt;
  return seconds;
}

}  // namespace zorvik::app
