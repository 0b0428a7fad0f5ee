// The command line's texts in English.
#include "messages.h"

namespace zorvik::cli {

// Supplies the English wording of the command line in two ways: a constant record of phrases about
// the exchange with the phone, and a switch that turns a message number into its text. Nothing is
// stored or computed, so calls need no order. Numbered places such as {1} come back unfilled, and
// the caller puts the values in. Phrases that end in a space, such as "Reading file: ", are
// beginnings that expect a name right after them. The record names its fields, and C++ requires
// those names in the order in which PhoneTexts declares them, so a new field goes in at its
// declared place.
const PhoneTexts kEnglishPhoneTexts{
    .initPhone = "Initialising the phone",
    .savingScreen = "Saving a copy of the screen",
    .initPims = "Switching PIMS&FM mode on",
    .noAnswer = "The phone does not answer",
    .noAnswerBox = "The phone does not answer.",
    .done = "Done.",
    .readingFile = "Reading file: ",
    .changingDir = "Changing to directory: ",
    .deletingFile = "Deleting file: ",
    .badAnswer = "Wrong answer from the phone.",
    .badName = "Wrong file name in the phone's answer.",
    .crcError = "Checksum error.",
    .errorPrefix = "Error: ",
    .fileNotFound = "File not found.",
    .chunkTooLong = "Wrong answer from the phone: a data block longer than 1024 bytes.",
    .chunkPastEnd = "Wrong answer from the phone: more data than announced.",
    .negativeSize = "Wrong answer from the phone: a negative size.",
    .nameTooLong = "Wrong answer from the phone: a file name longer than 511 bytes.",
    .badChunkBody = "Wrong answer from the phone: a data block without a checksum.",
    .emptyChunk = "Wrong answer from the phone: an empty data block.",
    .noSize = "Wrong answer from the phone: the file header gives no size.",
    .emptyFile = "The phone sent an empty file.",
    .outOfMemory = "Not enough memory for the phone's file.",
    .incomplete = "The file came incomplete: {1} of {2} bytes.",
    .noFileHeader = "The phone sent no file.",
    .noImagePath =
        "No phone directory: ImagePath in section [Phone] of the settings file is empty.",
    .unsafeName = "A name that can't go into a phone command (a quote or a control character): ",
};

// Each case returns a view of a string literal, which lives as long as the program, so the result
// may be kept and costs no allocation. A number without a text gives an empty view and no error,
// so a caller that prints it shows nothing.
std::string_view EnglishText(Msg msg) {
  // The switch has no default label, so a compiler that warns about unhandled enumerators can
  // point at a message added to Msg but not worded here. A default would hide that gap, and the
  // message would come out empty.
  switch (msg) {
    case Msg::kToolUsage:
      return "usage: zorvik-cli <capture|convert|ports> [options]";
    // The second and third lines are indented by 26 spaces, the length of "usage: zorvik-cli
    // capture ", so that the options line up; a change to the first words moves that column. The
    // inner brackets show that --interval belongs to --count. Unlike the help texts, the usage
    // texts end without a line break, which is left to whoever prints them.
    case Msg::kCaptureUsage:
      return "usage: zorvik-cli capture [--port P] [--baud N] [--pims | --no-pims] [--dir D]\n"
             "                          [-o FILE] [--raw FILE] [--scale K]\n"
             "                          [--count N [--interval S]]";
    case Msg::kConvertUsage:
      return "usage: zorvik-cli convert RAW... [-o OUT] [--format png|bmp] [--scale K]";
    // The nesting of the brackets carries the rule that kProbeOnlyOptions reports: --baud, --only
    // and the port names stand inside the bracket of --probe and make no sense without it.
    case Msg::kPortsUsage:
      return "usage: zorvik-cli ports [--probe [--baud N] [--only] [PORT...]]";
    // Neighbouring literals are joined with nothing between them, so each line has to carry its
    // own "\n". The text ends in an empty line because it is only the first part of the help:
    // kToolHelpEnd closes it.
    case Msg::kToolHelp:
      return "Usage: zorvik-cli <command> [options]\n"
             "\n"
             "Takes a picture of a phone's screen over a serial cable.\n"
             "\n"
             "Commands:\n"
             "  capture   capture the phone's screen into a PNG or BMP file\n"
             "  convert   turn stored raw screen files into PNG or BMP files\n"
             "  ports     list the serial ports that can be opened\n"
             "  help      show the help of a command: zorvik-cli help COMMAND\n"
             "\n"
             "Options:\n"
             "  -h, --help     show this help\n"
             "  -V, --version  show the version\n"
             "\n"
             "Exit status:\n"
             "  0  success\n"
             "  1  a capture or conversion failed\n"
             "  2  a usage error, or a folder of -o or --raw that can't be written\n"
             "\n";
    // The locale rule takes the first variable that is set, not the first that names Russian. With
    // LC_ALL unset, LC_MESSAGES=ru_RU.UTF-8 and LANG=en_US.UTF-8 it gives Russian; with LC_ALL=C
    // it gives English whatever the other two hold.
    case Msg::kToolHelpEnd:
      return "The command line takes its defaults from the window's settings file, reads it\n"
             "and never writes it; each option of capture overrides its key.\n"
             "\n"
             "It speaks Russian under a Russian locale (the first of LC_ALL, LC_MESSAGES\n"
             "and LANG that is set begins with \"ru\"), English otherwise.\n"
             "\n"
             "Examples:\n"
             "  $ zorvik-cli ports\n"
             "  $ zorvik-cli capture --port /dev/ttyUSB0 -o screen.png\n"
             "  $ zorvik-cli capture --raw screen.raw -o - | display -\n"
             "  $ zorvik-cli convert --format bmp -o pictures/ *.raw\n";
    // The text contains %03d as plain words, so it has to be printed as data and not as a printf
    // format, where %03d would read an argument that was not passed. As a pattern it pads to three
    // digits and does not cut: capture 7 gives menu-007.png and capture 1000 gives menu-1000.png.
    // The interval counts from start to start: with S = 2, a capture of 1.5 s is followed by a
    // wait of 0.5 s, one of 3 s by none.
    case Msg::kCaptureHelp:
      return "Captures the phone's screen: the phone saves a copy of its screen, which is\n"
             "read back over the cable, written out and then deleted on the phone.\n"
             "\n"
             "Options (each overrides its key of zorvik.ini):\n"
             "  --port P        the serial port, e.g. /dev/ttyUSB0       [General] ComPort\n"
             "                  ('auto': the first port where a phone answers, as\n"
             "                  'zorvik-cli ports --probe' finds it)\n"
             "  --baud N        the line speed in bits per second        [General] BaudRate\n"
             "                  (115200 when the key is missing)\n"
             "  --pims          switch the phone's PIMS&FM mode on       [General] PIMS_mode=1\n"
             "  --no-pims       leave PIMS&FM mode alone\n"
             "  --dir D         the phone directory of the screen copy   [Phone] ImagePath\n"
             "                  (\"/\" when the key is missing)\n"
             "  -o, --output FILE\n"
             "                  write the picture to FILE, replacing it; the format follows\n"
             "                  the extension, .png or .bmp; '-' writes PNG to standard output\n"
             "  --raw FILE      also keep the file received from the phone, byte for byte\n"
             "  --scale K       write the picture K times larger (1 to 8), each pixel a\n"
             "                  K x K block, never smoothed; --raw keeps the phone's bytes\n"
             "  --count N       take N pictures, each a whole capture; 0 goes on until\n"
             "                  Ctrl-C. With N other than 1, -o and --raw are patterns with\n"
             "                  one number field, counted from 1: -o shots/menu-%03d.png\n"
             "                  writes menu-001.png, menu-002.png ...\n"
             "  --interval S    start each capture S seconds (such as 2 or 0.5; default 0)\n"
             "                  after the one before started, or at once when that one took\n"
             "                  longer\n"
             "  -h, --help      show this help\n"
             "\n"
             "Without -o the picture goes to screenshot-YYYYMMDD-HHMMSS.png in the current\n"
             "folder, with -2, -3 ... added rather than replacing a file. The folders of\n"
             "-o and --raw are tried before the phone is asked for anything. The path\n"
             "written is printed on standard output; progress and messages go to standard\n"
             "error.\n"
             "\n"
             "A failed capture in a series is reported and the series goes on; the last\n"
             "line on standard error sums the series up. The exit status is 0 only when\n"
             "every capture succeeded.\n";
    // A whole frame is 176 x 220 = 38720 words of 4 bytes, or 154880 bytes. By the rule given
    // here, a file of 77440 bytes fills the first 19360 words and leaves the other half black,
    // while bytes past 154880 are not used.
    case Msg::kConvertHelp:
      return "Turns stored raw screen files (176 x 220 words of 32 bits) into pictures.\n"
             "A file shorter than a frame fills its start, the rest stays black; of a\n"
             "longer one only the first frame is used; either way a warning gives its\n"
             "size. A PNG, BMP, JPEG or GIF file is refused: it is a picture already.\n"
             "RAW '-' reads one raw file from standard input.\n"
             "\n"
             "Options:\n"
             "  -o, --output OUT  with one RAW: the picture's file ('-' for standard output)\n"
             "                    or a folder; with several: the folder for the pictures.\n"
             "                    Without it each picture goes beside its raw file, and\n"
             "                    the picture of '-' to standard output.\n"
             "  --format F        png or bmp (default: the extension of OUT, else png)\n"
             "  --scale K         each picture K times larger (1 to 8), in K x K blocks\n"
             "  -h, --help        show this help\n"
             "\n"
             "Each picture is named after its raw file and replaces a file of that name.\n"
             "The paths written are printed on standard output.\n";
    // The default speed of 115200 is written out here and again in kCaptureHelp, and likewise in
    // the Russian texts, so a new default means a change in each of them. The inner quotes around
    // AT and OK are escaped because they belong to the text.
    case Msg::kPortsHelp:
      return "Lists the serial ports that can be opened now, one a line, together with the\n"
             "port stored in zorvik.ini when it is a device that opens. Each line holds the\n"
             "port's name and, after a tab, what the system knows of it: USB ids, maker,\n"
             "product, serial number and the stable /dev/serial/by-id/ name on Linux, the\n"
             "device's name on Windows. Nothing is sent to any port.\n"
             "\n"
             "Options:\n"
             "  --probe     list only the ports where a phone answers \"AT\" with \"OK\"\n"
             "              within a second; the PORTs named are tried too, after the\n"
             "              list (a pseudo-terminal, a by-id link). A port that another\n"
             "              program holds is skipped with a note on standard error\n"
             "  --baud N    the probe's line speed     [General] BaudRate (115200)\n"
             "  --only      probe the PORTs named and not the port list\n"
             "  -h, --help  show this help\n";
    // No space stands between {1} and --help, so the value has to bring its own: "capture " gives
    // 'zorvik-cli capture --help', and an empty value gives 'zorvik-cli --help' without a double
    // space.
    case Msg::kTryHelp:
      return "Try 'zorvik-cli {1}--help'.";
    case Msg::kNoCommand:
      return "no command given";
    // The quotes around the place make odd values visible: an empty command reads as unknown
    // command '', where the bare text would seem to break off.
    case Msg::kUnknownCommand:
      return "unknown command '{1}'";
    case Msg::kNoHelpFor:
      return "no help for '{1}'";
    case Msg::kUnknownOption:
      return "unknown option '{1}'";
    case Msg::kUnexpectedArgument:
      return "unexpected argument '{1}'";
    case Msg::kNeedsValue:
      return "option '{1}' needs a value";
    case Msg::kTakesNoValue:
      return "option '{1}' takes no value";
    case Msg::kNeedsName:
      return "option '{1}' needs a name";
    case Msg::kPortNeedsName:
      return "--port needs a port name";
    case Msg::kBaudNeedsSpeed:
      return "--baud needs a line speed in bits per second, not '{1}'";
    case Msg::kDirNeedsDir:
      return "--dir needs a directory";
    case Msg::kRawNeedsName:
      return "--raw needs a file name";
    case Msg::kUnknownFormat:
      return "cannot tell the image format of '{1}': name it .png or .bmp";
    case Msg::kFormatIsPngOrBmp:
      return "--format is png or bmp, not '{1}'";
    case Msg::kNoRawFile:
      return "no raw file given";
    case Msg::kStdoutTakesOne:
      return "'-o -' takes one raw file only";
    case Msg::kStdinAlone:
      return "'-' reads one raw file from standard input: give it alone";
    case Msg::kFormatDisagrees:
      return "--format disagrees with the extension of '{1}'";
    case Msg::kOutputNotFolder:
      return "with several raw files -o names a folder, and '{1}' is none";
    case Msg::kNoPort:
      return "no port: give --port or set ComPort in {1}";
    // Leaves out the advice of kNoPort to set ComPort, since a key in a settings file that cannot
    // be read would not help.
    case Msg::kNoPortGiven:
      return "no port: give --port";
    case Msg::kCannotReadSettings:
      return "cannot read {1}: {2}";
    case Msg::kNoPortOpensNow:
      return "no serial port can be opened now";
    case Msg::kPortsThatOpen:
      return "ports that can be opened now:";
    // Zero is a valid count and not an error: it asks for a series that goes on until Ctrl-C, as
    // the help of capture says.
    case Msg::kBadCount:
      return "--count needs a whole number of captures, 0 or more";
    case Msg::kBadInterval:
      return "--interval needs a time in seconds, such as 2 or 0.5";
    case Msg::kBadScale:
      return "--scale needs a whole number from 1 to 8";
    // Exactly one field is wanted: 'menu.png' has none, and 'm-%03d-%03d.png' has two. The space
    // that ends the first literal keeps %03d apart from the bracket that opens the second.
    case Msg::kSeriesNeedsPattern:
      return "with --count other than 1 each name needs one number field such as %03d "
             "(menu-%03d.png), and '{1}' has none or more";
    case Msg::kSeriesNotToStdout:
      return "'-o -' takes one picture only: a series needs -o with a number field";
    case Msg::kProbeOnlyOptions:
      return "--baud, --only and ports are named only with --probe";
    case Msg::kOnlyNeedsPorts:
      return "--only needs the ports to probe";
    case Msg::kProbeNeedsNames:
      return "--probe needs port names, not an empty one";
    case Msg::kCannotWrite:
      return "cannot write {1}: {2}";
    case Msg::kCannotEncode:
      return "cannot make the picture: {1}";
    // The hyphen before {2} is part of the text, so the value is the bare number: 99 reads as "up
    // to -99", the way the suffix looks in a file name.
    case Msg::kAllNumberedNamesTaken:
      return "cannot write {1}: every numbered name up to -{2} is taken";
    // Starts with the option, because -o and --raw may name different folders and the person has
    // to know which one to correct, as in "--raw: cannot write into shots: Permission denied".
    case Msg::kFolderNotWritable:
      return "{1}: cannot write into {2}: {3}";
    case Msg::kStdoutIsTerminal:
      return "standard output is a terminal: redirect it, or give -o FILE";
    case Msg::kStdoutNotBinary:
      return "cannot switch standard output to binary";
    case Msg::kCannotWriteStdout:
      return "cannot write the picture to standard output";
    // Has no numbered place: the path goes straight after the closing space, which therefore has
    // to stay. The same holds for kRawSaved and kWarning.
    case Msg::kPictureSaved:
      return "Picture saved: ";
    case Msg::kRawSaved:
      return "Phone's file saved: ";
    case Msg::kCannotOpenRaw:
      return "cannot open the file";
    case Msg::kCannotReadRaw:
      return "cannot read the file";
    // The article "a" suits PNG, BMP, JPEG and GIF alike; a format name that begins with a vowel
    // sound would need another wording.
    case Msg::kIsAPicture:
      return "this is a {1} picture, not a raw screen file";
    case Msg::kWouldReplaceItself:
      return "its picture would replace it; give -o";
    case Msg::kPictureOfAnother:
      return "{1} is already the picture of another file";
    case Msg::kWarning:
      return "warning: ";
    // {1} is the size found and {2} the size of a frame, as in "the file is 100000 bytes, not
    // 154880."
    case Msg::kRawSize:
      return "the file is {1} bytes, not {2}.";
    // For a size known only as a lower bound: {1} is then the number of bytes the file is known to
    // exceed, so the wording must not claim an exact size.
    case Msg::kRawSizeAtLeast:
      return "the file is more than {1} bytes, not {2}.";
    case Msg::kStandardInput:
      return "standard input";
    case Msg::kCannotOpenPort:
      return "cannot open {1}: {2}";
    case Msg::kNoAnswerTo:
      return "no answer from the phone to {1} within {2} s";
    // Says less than kNoAnswerTo does: the phone may have sent something, but no OK came in the
    // time given. The unit s is in the text, so {2} is a bare number.
    case Msg::kNoOkTo:
      return "no OK from the phone to {1} within {2} s";
    case Msg::kNoEchoOf:
      return "the phone did not echo {1}";
    case Msg::kRefusedDir:
      return "the phone refused the directory {1} ({2})";
    case Msg::kRefusedCommand:
      return "the phone refused {1} ({2})";
    case Msg::kFileArrivedPart:
      return "the phone's file arrived {1} of {2} bytes";
    case Msg::kTransferTooLong:
      return "the phone's file did not come in the time and bytes its size allows: {1} of {2} "
             "bytes";
    case Msg::kDeleteUnconfirmed:
      return "the phone did not confirm the deletion of {1}: its copy may still be there";
    case Msg::kCaptureStopped:
      return "the capture was stopped; the phone keeps {1}";
    case Msg::kCaptureFailed:
      return "capture failed";
    case Msg::kSkippedPort:
      return "skipped {1}: {2}";
    case Msg::kPortChosen:
      return "a phone answers on {1}; capturing from it";
    case Msg::kNoPhoneAnswers:
      return "no phone answers \"AT\" on any port; name one with --port";
    case Msg::kCaptureOfSeries:
      return "capture {1} of {2}";
    // An endless series has no total, so this text has one place where kCaptureOfSeries has two.
    case Msg::kCaptureOfEndless:
      return "capture {1}";
    case Msg::kSeriesInterrupted:
      return "series interrupted";
    // The four values are told apart by position alone, so the caller's order matters: 10, 9, 1
    // and 6.2 give "series of 10: 9 done, 1 failed, 6.2 s a capture".
    case Msg::kSeriesSummary:
      return "series of {1}: {2} done, {3} failed, {4} s a capture";
    case Msg::kRateUnit:
      return "KB/s";
    // Listed only so that the switch names the end marker too; it leaves the switch for the empty
    // result below.
    case Msg::kEnd:
      break;
    // Standing after kEnd changes nothing, since the order of cases has no effect and the break
    // above keeps kEnd from running on into this text.
    case Msg::kTimeLeft:
      return "left";
  }
  // Reached for kEnd and for a number outside the list, such as one made by a cast. Without it the
  // function would run off its end, which is undefined behaviour for a function that returns a
  // value.
  return {};
}

}  // namespace zorvik::cli
