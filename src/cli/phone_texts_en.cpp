// The capture engine's texts in English, for a command line under a locale
// that is not Russian; the Russian ones are the engine's own.
#include "messages.h"

namespace zorvik::cli {

// Designated initialisers have to follow the order in which PhoneTexts declares its fields, and a
// field left out here takes its default without an error. Texts that end in ": " are beginnings
// for a name or detail to follow, so their last space matters. {1} and {2} in `incomplete` stand
// for the bytes received and the bytes expected, in that order. The limits 1024 and 511 are plain
// words here, so they don't follow a change of the limits in the code. A const object at namespace
// scope is visible to other source files only if an extern declaration comes before it.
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

}  // namespace zorvik::cli
