// Everything zorvik-cli says to the person, in the language of the locale.
// Each of its texts is a row of the table in messages.cpp, every language
// beside the others (text/text_table.h); the texts of the files it writes
// and opens are the frame's (frame/frame_texts.h), spoken here in the same
// language. Texts with numbered places ("{1}") are filled in, so that each
// language keeps its own word order.
//
// One style throughout: a name or a value the person gave stands in
// straight single quotes in English ('--bogus') and in «» in Russian; paths
// and the phone's words stand as they are; no contractions.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "frame/frame_texts.h"
#include "language.h"

namespace zorvik::cli {

enum class Msg {
  // Help and usage.
  kToolUsage,
  kCaptureUsage,
  kConvertUsage,
  kPortsUsage,
  kToolHelp,     // the settings file's help follows
  kToolHelpEnd,  // the language note and the examples follow
  kLanguageNotePosix,
  kLanguageNoteWindows,
  kExamples,
  kCaptureHelp,  // {1}: a port's name on this system
  kConvertHelp,
  kPortsHelp,
  kTryHelp,  // {1}: "capture " or nothing
  kPressAKey,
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
  kDirOutsideCodePage,  // {1}: the directory
  kDirTooLong,          // {1}: where it comes from, {2}: its bytes, {3}: the most
  kRawNeedsName,
  kUnknownFormat,     // {1}: the file name
  kFormatIsPngOrBmp,  // {1}: what was given
  kNoRawFile,
  kStdoutTakesOne,
  kStdinAlone,
  kFormatDisagrees,     // {1}: the file name
  kOutputNotFolder,     // {1}: the name given
  kSameFileTwice,       // {1}: the file
  kSameNamesTwice,      // {1}: the picture's pattern, {2}: the raw file's, {3}: a number
  kNoPort,              // {1}: the settings file
  kNoPortGiven,         // the settings file could not be read, and said so
  kNoPortOneLine,       // {1}: the settings file
  kCannotReadSettings,  // {1}: the settings file, {2}: the reason
  kNoPortOpensNow,
  kPortsThatOpen,
  kBadCount,
  kBadInterval,
  kIntervalNeedsCount,
  kBadScale,
  kSeriesNoField,     // {1}: the name given
  kSeriesFields,      // {1}: the name given, {2}: how many fields, which it counts
  kSeriesBadPercent,  // {1}: the name given
  kSeriesNotToStdout,
  kProbeOnlyOptions,
  kOnlyNeedsPorts,
  kProbeNeedsNames,
  // Files.
  kCannotEncode,              // {1}: the encoder's reason
  kAllNumberedNamesTaken,     // {1}: the name, {2}: the highest number
  kFolderNotWritable,         // {1}: the option, {2}: the folder, {3}: the system's reason
  kCurrentFolderNotWritable,  // {1}: the folder, {2}: the system's reason
  kStdoutIsTerminal,
  kStdoutClosed,
  kStdoutNotBinary,
  kCannotWriteStdout,  // {1}: the system's reason
  kCannotWritePath,    // {1}: the system's reason
  kCannotOpenRaw,      // {1}: the system's reason
  kIsAPicture,         // {1}: PNG, BMP, JPEG or GIF
  kWouldReplaceItself,
  kPictureOfAnother,  // {1}: the picture's file
  kWarning,           // the warning follows
  kStandardInput,
  // Where a value came from.
  kFromSettings,  // {1}: the key, {2}: the settings file
  kBitsASecond,   // {1}: the speed
  // The capture.
  kCannotOpenPort,     // {1}: the port, {2}: the system's reason
  kJoinGroup,          // {1}: the port, {2}: the group that may open it
  kNoAnswerTo,         // {1}: the command, {2}: seconds
  kNothingCameBack,    // {1}: the port, {2}: its line speed
  kNoOkTo,             // {1}: the command, {2}: seconds
  kNoEchoOf,           // {1}: the command
  kRefusedDir,         // {1}: the directory, {2}: the phone's error line
  kFileArrivedPart,    // {1}: bytes received, {2}: bytes announced, which it counts
  kTransferTooLong,    // {1}: bytes received, {2}: bytes announced, which it counts
  kDeleteUnconfirmed,  // {1}: the phone's file
  kCaptureStopped,     // {1}: the phone's file
  kStoppedRawOnly,     // {1}: the raw file
  kPictureToStdout,
  kCaptureFailed,
  // The port probe and the port list.
  kSkippedPort,  // {1}: the port, {2}: the system's reason
  kPortChosen,   // {1}: the port
  kNoPhoneAnswers,
  kNoPhoneOnPorts,   // the ports tried follow, a line each
  kPortTriedSilent,  // {1}: the port
  kPortTriedAnswer,  // {1}: the port, {2}: the first line it answered
  kNoPortTried,
  kPortWithoutAccess,  // {1}: the port, {2}: the system's reason
  // A series.
  kCaptureOfSeries,   // {1}: its number, {2}: the series' count
  kCaptureOfEndless,  // {1}: its number
  kSeriesInterrupted,
  kSeriesOf,  // {1}: the captures asked for, which it counts
  kSeriesEndless,
  kSeriesCounts,   // {1}: done, {2}: failed
  kSeriesStopped,  // {1}: stopped
  kSeriesRate,     // {1}: seconds a capture
  // The progress line.
  kRateUnit,
  kTimeLeft,
  kEnd,  // no text: the end of the list
};

// The language spoken; English until set. main() sets it once, from the locale,
// and with it the core's language in use (text/language.h).
void SetLanguage(Language language);
Language CurrentLanguage();

std::string_view Text(Msg msg);
std::string Text(Msg msg, std::initializer_list<std::string_view> values);
// A text that counts, in the form that goes with `count`.
std::string Text(Msg msg, std::uint64_t count, std::initializer_list<std::string_view> values);
std::string_view Text(FrameText id);
std::string Text(FrameText id, std::initializer_list<std::string_view> values);

}  // namespace zorvik::cli
