// The window's modal boxes and file dialogs, behind one interface so that the
// tests can answer them without a modal loop of their own.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace zorvik::app {

// A file dialog as the window sets it up; filters in Qt's "Name (patterns)" form.
struct FileDialogSetup {
  QStringList filters;
  QString defaultSuffix;  // appended to a typed name that has no extension
};

struct FileChoice {
  QString path;
  int filterIndex = 0;  // into FileDialogSetup::filters
};

struct Message {
  QString text;
  QString caption;          // empty: the system's default caption
  bool foreground = false;  // brought to the front when shown
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Nothing when the user cancels. The open dialog accepts a name that does
  // not exist (the caller reports it); the save dialog replaces without asking.
  virtual std::optional<FileChoice> ChooseOpenFile(QWidget* owner,
                                                   const FileDialogSetup& setup) = 0;
  virtual std::optional<FileChoice> ChooseSaveFile(QWidget* owner,
                                                   const FileDialogSetup& setup) = 0;
  // A modal box with the error icon and an OK button.
  virtual void ShowError(QWidget* owner, const Message& message) = 0;
  // The folder of series mode, starting at `current`; nothing when cancelled.
  virtual std::optional<QString> ChooseFolder(QWidget* owner, const QString& current) = 0;
  // The interval of repeated captures in whole seconds, from 1, starting at
  // `current`; nothing when cancelled.
  virtual std::optional<int> AskRepeatSeconds(QWidget* owner, int current) = 0;
};

// QFileDialog and QMessageBox.
class QtDialogs final : public Dialogs {
 public:
  std::optional<FileChoice> ChooseOpenFile(QWidget* owner, const FileDialogSetup& setup) override;
  std::optional<FileChoice> ChooseSaveFile(QWidget* owner, const FileDialogSetup& setup) override;
  void ShowError(QWidget* owner, const Message& message) override;
  std::optional<QString> ChooseFolder(QWidget* owner, const QString& current) override;
  std::optional<int> AskRepeatSeconds(QWidget* owner, int current) override;
};

}  // namespace zorvik::app
