// Everything zorvik-cli says to the person, in the language of the locale.
// One catalog per language (messages_en.cpp, messages_ru.cpp) holds each
// text once; the Russian one takes the window's and the engine's texts from
// where they are written. Texts with numbered places ("{1}") are filled in
// with FillIn, so that each language keeps its own word order.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "language.h"
#include "phone/phone_texts.h"

namespace zorvik {
struct RawFileSize;
}

namespace zorvik::cli {

enum class Msg {
  // Help and usage.
  kToolUsage,
  kCaptureUsage,
  kConvertUsage,
  kPortsUsage,
  kToolHelp,  // the settings file's help follows
  kToolHelpEnd,
  kCaptureHelp,
  kConvertHelp,
  kPortsHelp,
  kTryHelp,  // {1}: "capture " or nothing
  // Usage errors.
  kNoCommand,
  kUnknownCommand,      // {1}: the command
  kNoHelpFor,           // {1}: the topic
  kUnknownOption,       // {1}: the option
  kUnexpectedArgument,  // {1}
  kNeedsValue,          // {1}: the option
  kTakesNoValue,        // {1}: the option
  kNeedsName,           // {1}: the option
  kPortNeedsName,
  kBaudNeedsSpeed,  // {1}: what was given
  kDirNeedsDir,
  kRawNeedsName,
  kUnknownFormat,     // {1}: the file name
  kFormatIsPngOrBmp,  // {1}: what was given
  kNoRawFile,
  kStdoutTakesOne,
  kStdinAlone,
  kFormatDisagrees,     // {1}: the file name
  kOutputNotFolder,     // {1}: the name given
  kNoPort,              // {1}: the settings file
  kNoPortGiven,         // the settings file could not be read, and said so
  kCannotReadSettings,  // {1}: the settings file, {2}: the reason
  kNoPortOpensNow,
  kPortsThatOpen,
  kBadCount,
  kBadInterval,
  kBadScale,
  kSeriesNeedsPattern,  // {1}: the name given
  kSeriesNotToStdout,
  kProbeOnlyOptions,
  kOnlyNeedsPorts,
  kProbeNeedsNames,
  // Files.
  kCannotWrite,            // {1}: the file, {2}: the system's reason
  kCannotEncode,           // {1}: the encoder's reason
  kAllNumberedNamesTaken,  // {1}: the name, {2}: the highest number
  kFolderNotWritable,      // {1}: the option, {2}: the folder, {3}: the system's reason
  kStdoutIsTerminal,
  kStdoutNotBinary,
  kCannotWriteStdout,
  kPictureSaved,  // the path follows
  kRawSaved,      // the path follows
  kCannotOpenRaw,
  kCannotReadRaw,
  kIsAPicture,  // {1}: PNG, BMP, JPEG or GIF
  kWouldReplaceItself,
  kPictureOfAnother,  // {1}: the picture's file
  kWarning,           // the warning follows
  kRawSize,           // {1}: its size in bytes, {2}: a frame's
  kRawSizeAtLeast,    // {1}: the bytes counted, {2}: a frame's
  kStandardInput,
  // The capture.
  kCannotOpenPort,     // {1}: the port, {2}: the system's reason
  kNoAnswerTo,         // {1}: the command, {2}: seconds
  kNoOkTo,             // {1}: the command, {2}: seconds
  kNoEchoOf,           // {1}: the command
  kRefusedDir,         // {1}: the directory, {2}: the phone's error line
  kRefusedCommand,     // {1}: the command, {2}: the phone's error line
  kFileArrivedPart,    // {1}: bytes received, {2}: bytes announced
  kTransferTooLong,    // {1}: bytes received, {2}: bytes announced
  kDeleteUnconfirmed,  // {1}: the phone's file
  kCaptureStopped,     // {1}: the phone's file
  kCaptureFailed,
  // The port probe.
  kSkippedPort,  // {1}: the port, {2}: the system's reason
  kPortChosen,   // {1}: the port
  kNoPhoneAnswers,
  // A series.
  kCaptureOfSeries,   // {1}: its number, {2}: the series' count
  kCaptureOfEndless,  // {1}: its number
  kSeriesInterrupted,
  kSeriesSummary,  // {1}: captures, {2}: done, {3}: failed, {4}: seconds a capture
  // The progress line.
  kRateUnit,
  kTimeLeft,
  kEnd,  // no text: the end of the list
};

// The catalog in use; English until set. main() sets it once, from the locale.
void SetLanguage(Language language);
Language CurrentLanguage();

std::string_view Text(Msg msg);
std::string Text(Msg msg, std::initializer_list<std::string_view> values);

// Each catalog's own; Text() picks one.
std::string_view EnglishText(Msg msg);
std::string_view RussianText(Msg msg);

// The capture engine's texts: the system's own Russian ones, or English.
extern const PhoneTexts kEnglishPhoneTexts;
const PhoneTexts& PhoneTextsInUse();

// "the file is 100 bytes, not 154880" in the current language (Russian
// counts agree with their number).
std::string RawSizeText(const RawFileSize& size);

}  // namespace zorvik::cli
