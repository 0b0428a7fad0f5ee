// Every text of the window, each written once: its controls, boxes, menus,
// dialogs and statuses. The window speaks Russian alone, the system's own
// words; the texts of a capture and of files come from their modules
// (phone/phone_texts.h, frame/frame_texts.h).
#pragma once

#include <QString>
#include <initializer_list>
#include <string_view>

namespace zorvik::app {

enum class WindowText {
  kCaption,  // the window's, and that of its boxes
  kPortLabel,
  kSpeedLabel,
  kOpenButton,
  kSaveButton,
  kExitButton,
  kCaptureButton,
  kStopButton,     // the capture button while captures run
  kGreeting,       // {1}: the capture button
  kSavingInto,     // the status at start and the menu in series mode; {1}: the folder
  kNotPresent,     // a stored port not found at start; {1}: the port
  kNotPresentTip,  // {1}: the port
  kFilterScreenshot,
  kFilterRaw,
  kFilterAnyFile,
  kFilterBmp,
  kFilterPng,
  kSettingsNotSaved,  // {1}: the file, {2}: the system's reason
  kCannotOpenPort,    // {1}: the port as listed, {2}: the system's reason
  kStopped,
  kProgress,          // {1}: percent done, {2}: the time left
  kProgressStarting,  // {1}: percent done, before there is a rate
  kFramesPerMinute,   // {1}: pictures a minute, one decimal
  kWithRate,          // {1}: the bar's text, {2}: kFramesPerMinute
  kCopy,
  kZoom,
  kSaveToFolder,
  kStopSaving,
  kLive,
  kRepeatEvery,  // {1}: seconds
  kChooseFolderTitle,
  kRepeatTitle,
  kRepeatLabel,
  kFolderUnusable,  // {1}: the folder, {2}: the system's reason
  kZoomTitle,       // {1}: kCaption, {2}: the zoom
  kEnd,
};

std::string_view Text(WindowText id);

// The text for Qt, its places filled in with `values` (UTF-8).
QString QText(WindowText id, std::initializer_list<std::string_view> values = {});

// UTF-8, as the core's texts are, for Qt.
QString FromUtf8(std::string_view text);

}  // namespace zorvik::app
