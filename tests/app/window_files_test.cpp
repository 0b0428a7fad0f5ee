// Opening stored raw files and saving the picture, through the window.
#include <QDropEvent>
#include <QImageReader>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <new>

#include "save_target.h"
#include "window_fixture.h"

namespace zorvik::app::testing {
namespace {

// WriteFile takes a vector, so the frame's bytes are copied out of its buffer here.
std::vector<std::uint8_t> BytesOf(const FrameBuffer& frame) {
  return {frame.Bytes().begin(), frame.Bytes().end()};
}

// Drives the window through its own buttons. A test calls MakeWindow first, since Open and Save
// click on `window`. The answer has to be queued before the click, because the scripted dialog
// takes it from the queue while the click is being handled, and an empty queue there fails the
// test.
class WindowFilesTest : public WindowTest {
 protected:
  // Answers the open dialog with `name` in the test's folder and clicks bnOpen.
  void Open(const std::string& name) {
    dialogs.openAnswers.push_back(FileChoice{QString::fromStdString(Path(name).string()), 1});
    window->bnOpen->click();
  }
  void Save(const std::string& name, int filter) {
    dialogs.saveAnswers.push_back(FileChoice{QString::fromStdString(Path(name).string()), filter});
    window->bnSave->click();
  }
  // Opens a whole frame, so that later cases have a picture to keep or change.
  void OpenFrame(const FrameBuffer& frame) {
    WriteFile(Path("first.raw"), BytesOf(frame));
    Open("first.raw");
    // A failed ASSERT leaves just this helper, so the calling test goes on after it.
    ASSERT_EQ(ComparePictures(Converted(frame), window->CurrentPicture()), "");
  }
};

TEST_F(WindowFilesTest, DialogsOfferTheRawAndPictureFilters) {
  MakeWindow();
  // An empty optional plays the user who presses Cancel. Both answers are queued before either
  // click.
  dialogs.openAnswers.push_back(std::nullopt);
  dialogs.saveAnswers.push_back(std::nullopt);
  window->bnOpen->click();
  window->bnSave->click();
  // The size is asserted before element 0 is read, so a dialog that never opened ends the test
  // instead of reading past the vector.
  ASSERT_EQ(dialogs.openSetups.size(), 1u);
  EXPECT_EQ(dialogs.openSetups[0].filters,
            QStringList({"Screenshot's (screenshot.raw)", QString::fromUtf8("Файлы RAW (*.raw)"),
                         QString::fromUtf8("Все файлы (*)")}));
  EXPECT_EQ(dialogs.openSetups[0].defaultSuffix, QStringLiteral("raw"));
  ASSERT_EQ(dialogs.saveSetups.size(), 1u);
  EXPECT_EQ(dialogs.saveSetups[0].filters, QStringList({"Bitmaps (*.bmp)", "PNG (*.png)"}));
  EXPECT_EQ(dialogs.saveSetups[0].defaultSuffix, QStringLiteral("bmp"));
  // Cancelled: nothing shown, nothing written.
  EXPECT_TRUE(dialogs.errors.empty());
  // `Path("")` is the test's own folder. The window is still alive here and writes its settings
  // when it is destroyed, so the folder must have no entry at all.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("")),
                          std::filesystem::directory_iterator()),
            0);
}

TEST_F(WindowFilesTest, WholeFrameIsShownPixelForPixel) {
  MakeWindow();
  const FrameBuffer frame = PatternFrame(1);
  WriteFile(Path("screenshot.raw"), BytesOf(frame));
  Open("screenshot.raw");
  EXPECT_TRUE(dialogs.errors.empty());
  EXPECT_EQ(ComparePictures(Converted(frame), window->CurrentPicture()), "");
  // CurrentPicture is what the window holds and GrabPicture is what its widget paints. Checking
  // both tells a loading error from a drawing error.
  EXPECT_EQ(ComparePictures(Converted(frame), GrabPicture(*window)), "");
  // The status line names the file without its folder.
  EXPECT_EQ(window->lbStatus->text(), QString::fromUtf8("Открыт файл: screenshot.raw"));
}

// A short file replaces only the start of the frame; a long one gives its
// first RawFrameSize bytes. Neither shows a box; the status gives the size.
TEST_F(WindowFilesTest, ShortAndLongFilesReplaceTheStartOfTheFrame) {
  MakeWindow();
  const FrameBuffer before = PatternFrame(2);
  OpenFrame(before);

  const FrameBuffer next = PatternFrame(3);
  // Takes the first 100 bytes of another pattern. The expected frame below is `before` with those
  // bytes laid over its start, so the other 154780 bytes must survive the opening.
  std::vector<std::uint8_t> shortFile(next.Bytes().begin(), next.Bytes().begin() + 100);
  WriteFile(Path("short.raw"), shortFile);
  Open("short.raw");
  FrameBuffer expected = before;
  std::copy(shortFile.begin(), shortFile.end(), expected.Bytes().begin());
  EXPECT_EQ(ComparePictures(Converted(expected), window->CurrentPicture()), "");
  EXPECT_EQ(window->lbStatus->text(),
            QString::fromUtf8("Размер файла 100 байт, а не 154880 байт."));

  std::vector<std::uint8_t> longFile = BytesOf(next);
  // The zero bytes come after a whole frame, so the file has 154880 + 5000 = 159880 bytes, the
  // number the status line must show. The picture must be `next` alone, with nothing of the tail
  // in it.
  longFile.insert(longFile.end(), 5000, 0x00);
  WriteFile(Path("long.raw"), longFile);
  Open("long.raw");
  EXPECT_EQ(ComparePictures(Converted(next), window->CurrentPicture()), "");
  EXPECT_EQ(ComparePictures(Converted(next), GrabPicture(*window)), "");
  EXPECT_EQ(window->lbStatus->text(),
            QString::fromUtf8("Размер файла 159880 байт, а не 154880 байт."));
  EXPECT_TRUE(dialogs.errors.empty());
}

// One way in which opening a file fails, with the text of the box it must bring up.
struct BadFileCase {
  const char* name;
  bool create;  // an empty file; otherwise none at all
  const char* message;
};

const BadFileCase kBadFiles[] = {
    {"empty.raw", true, "Не могу прочитать файл!"},
    {"missing.raw", false, "Не могу открыть файл!"},
};

TEST_F(WindowFilesTest, EmptyOrMissingFileKeepsThePicture) {
  MakeWindow();
  const FrameBuffer before = PatternFrame(4);
  OpenFrame(before);
  for (const BadFileCase& c : kBadFiles) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so that a size of 1 below means one box for this file and not one
    // left from the case before.
    dialogs.errors.clear();
    if (c.create) {
      // Writing no bytes still creates the file, which makes it open but give nothing to read.
      // That is a different message from the one for a missing file.
      WriteFile(Path(c.name), {});
    }
    Open(c.name);
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0].text, QString::fromUtf8(c.message));
    EXPECT_EQ(dialogs.errors[0].caption, QString()) << "the system's default caption";
    EXPECT_FALSE(dialogs.errors[0].foreground);
    EXPECT_EQ(ComparePictures(Converted(before), window->CurrentPicture()), "");
  }
  // The frame is untouched too: a short file now lands on the old frame.
  const std::vector<std::uint8_t> word = {0xFF, 0xFF, 0xFF, 0xFF};
  WriteFile(Path("word.raw"), word);
  Open("word.raw");
  FrameBuffer expected = before;
  // Bytes 0 to 3 become 0xFF and the other 154876 must still come from `before`. Had a failed
  // opening cleared the stored frame while leaving the picture alone, the difference would show
  // here.
  std::copy(word.begin(), word.end(), expected.Bytes().begin());
  EXPECT_EQ(ComparePictures(Converted(expected), window->CurrentPicture()), "");
}

// Drags a file onto the window and drops it there; true when it was taken.
bool DropFile(TMain& main, const std::filesystem::path& path) {
  // The events keep a pointer to this object and do not own it, so it is declared before both and
  // outlives them.
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(path.string()))});
  QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&main, &enter);
  // sendEvent returns after the handler has run, so the answer is known here. A refused drag gets
  // no drop event, just as a real one would not.
  if (!enter.isAccepted()) {
    return false;
  }
  QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&main, &drop);
  return drop.isAccepted();
}

TEST_F(WindowFilesTest, DroppedRawFileOpensAsTheOpenButtonWould) {
  MakeWindow();
  const FrameBuffer frame = PatternFrame(5);
  WriteFile(Path("dropped.raw"), BytesOf(frame));
  EXPECT_TRUE(DropFile(*window, Path("dropped.raw")));
  EXPECT_EQ(ComparePictures(Converted(frame), window->CurrentPicture()), "");
  EXPECT_TRUE(dialogs.openSetups.empty()) << "no dialog for a dropped file";

  // This file was never written. The drop still counts as taken, since acceptance says that the
  // window handled it and not that the file could be opened; the failure appears as a box.
  EXPECT_TRUE(DropFile(*window, Path("gone.raw")));
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(dialogs.errors[0].text, QString::fromUtf8("Не могу открыть файл!"));
  EXPECT_EQ(ComparePictures(Converted(frame), window->CurrentPicture()), "");

  // Busy during a capture: the window takes no drop.
  window->setEnabled(false);
  // The same file was taken at the start of this test, so the refusal comes from the disabled
  // window and not from the file.
  EXPECT_FALSE(DropFile(*window, Path("dropped.raw")));
}

// What a real decoder makes of the saved file.
struct Decoded {
  QByteArray format;
  QImage image;
};

Decoded Decode(const std::filesystem::path& path) {
  QImageReader reader(QString::fromStdString(path.string()));
  // Makes the reader go by the bytes and ignore the extension. Without it a file's name could
  // influence the format found, and the cases below want to know what was really written.
  reader.setDecideFormatFromContent(true);
  Decoded decoded;
  // Asked before read(), because the reader gives an empty format once the image has been read.
  decoded.format = reader.format();
  decoded.image = reader.read();
  return decoded;
}

// One saving: what the user types and picks, then the file and format that must come of it.
struct SaveCase {
  const char* chosen;  // the name typed into the dialog
  int filter;
  const char* written;  // the file that must appear
  const char* format;   // as the decoder recognises it
};

// A name without an extension gets the filter's, so "b" with the bitmap filter is written as
// "b.bmp". A typed extension stays letter for letter, so "e.BMP" keeps its capitals.
const SaveCase kSaves[] = {
    {"a.bmp", kBmpFilter, "a.bmp", "bmp"},
    {"b", kBmpFilter, "b.bmp", "bmp"},
    {"c", kPngFilter, "c.png", "png"},
    {"d.png", kBmpFilter, "d.png", "png"},  // the typed extension wins
    {"e.BMP", kPngFilter, "e.BMP", "bmp"},
    {"f.pic", kPngFilter, "f.pic", "png"},  // an unknown extension takes the filter
};

TEST_F(WindowFilesTest, SavedPictureReadsBackInTheChosenFormat) {
  MakeWindow();
  const FrameBuffer frame = PatternFrame(6);
  OpenFrame(frame);
  // All cases are saved from one window and one frame, so a saving that changed the picture would
  // fail the case after it.
  for (const SaveCase& c : kSaves) {
    SCOPED_TRACE(c.chosen);
    Save(c.chosen, c.filter);
    const Decoded decoded = Decode(Path(c.written));
    EXPECT_EQ(decoded.format.toStdString(), c.format);
    // The decoder chooses its own pixel layout, so the image is brought to 24-bit RGB before the
    // comparison.
    EXPECT_EQ(
        ComparePictures(Converted(frame), decoded.image.convertToFormat(QImage::Format_RGB888)),
        "");
    EXPECT_EQ(window->lbStatus->text().toStdString(), std::string("Снимок сохранён: ") + c.written);
  }
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(WindowFilesTest, SavingBeforeAnyFrameWritesAWhite24BitBitmap) {
  MakeWindow();
  Save("white.bmp", kBmpFilter);
  const std::vector<std::uint8_t> bytes = ReadFile(Path("white.bmp"));
  // A bitmap begins with a 14-byte file header and a 40-byte information header, 54 bytes
  // together. The check keeps the reads below inside the vector.
  ASSERT_GE(bytes.size(), 54u);
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[1], 'M');
  // The field is stored low byte first: 24 and 0 give 24 | 0 << 8 = 24. The shift binds tighter
  // than the OR.
  EXPECT_EQ(bytes[28] | bytes[29] << 8, 24) << "bits a pixel";
  Picture white;
  white.FillWhite();
  const Decoded decoded = Decode(Path("white.bmp"));
  EXPECT_EQ(ComparePictures(white, decoded.image.convertToFormat(QImage::Format_RGB888)), "");
}

TEST_F(WindowFilesTest, SavingOverAFileReplacesItWithoutAQuestion) {
  MakeWindow();
  // Ten letters x are no bitmap, so the decoder can recognise the format only if the old contents
  // are gone.
  WriteFile(Path("old.bmp"), std::vector<std::uint8_t>(10, 'x'));
  Save("old.bmp", kBmpFilter);
  EXPECT_EQ(Decode(Path("old.bmp")).format.toStdString(), "bmp");
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(WindowFilesTest, UnwritableFileIsReportedAndTheProgramGoesOn) {
  MakeWindow();
  // The folder does not exist, so the file cannot be created and the system reports ENOENT.
  Save("no-such-folder/x.bmp", kBmpFilter);
  ASSERT_TRUE(ShownZorvikBox(dialogs.errors));
  const std::string text = dialogs.errors[0].text.toStdString();
  EXPECT_TRUE(
      text.starts_with("Не могу записать файл " + Path("no-such-folder/x.bmp").string() + ": "))
      << text;
  // The system's wording can differ between platforms, so the expected text comes from strerror
  // and is not spelled out.
  EXPECT_NE(text.find(std::strerror(ENOENT)), std::string::npos) << text;
  EXPECT_FALSE(std::filesystem::exists(Path("no-such-folder")));
  // The window still works.
  Save("y.bmp", kBmpFilter);
  EXPECT_TRUE(std::filesystem::exists(Path("y.bmp")));
}

// An exception that leaves a handler is shown captioned "Zorvik", once.
TEST_F(WindowFilesTest, ExceptionLeavingAHandlerIsShownAndTheProgramGoesOn) {
  MakeWindow();
  // The scripted dialog throws before it looks at its queue, so no answer is needed. It also
  // forgets the function first, so one setting gives one exception.
  dialogs.throwFromDialog = [] { throw std::bad_alloc(); };
  window->bnSave->click();
  ASSERT_TRUE(ShownZorvikBox(dialogs.errors));
  EXPECT_EQ(dialogs.errors[0].text, QStringLiteral("std::bad_alloc"));
  // An int is not derived from std::exception, so this needs a handler for exceptions of any type.
  dialogs.throwFromDialog = [] { throw 42; };
  window->bnOpen->click();
  // The errors are not cleared in between, so the second box makes the count 2.
  ASSERT_TRUE(ShownZorvikBox(dialogs.errors, 2));
  EXPECT_TRUE(window->isEnabled());
}

// Checks the choice of name and format by itself, with no window and no file written.
TEST(SaveTargetTest, FormatByExtensionElseByFilter) {
  struct Case {
    const char* path;
    int filter;
    const char* resolved;
    ImageFormat format;
  };
  // A dot counts as the start of an extension only inside the last part of the path and not at its
  // beginning: "/p.d/shot" and "/p/.hidden" both have none and get the filter's. A backslash
  // separates folders too. An unknown extension such as ".jpg" stays in the name, while the filter
  // decides the format.
  const Case cases[] = {
      {"/p/shot", kBmpFilter, "/p/shot.bmp", ImageFormat::kBmp},
      {"/p/shot", kPngFilter, "/p/shot.png", ImageFormat::kPng},
      {"/p/shot.Png", kBmpFilter, "/p/shot.Png", ImageFormat::kPng},
      {"/p/shot.bmp", kPngFilter, "/p/shot.bmp", ImageFormat::kBmp},
      {"/p/shot.jpg", kBmpFilter, "/p/shot.jpg", ImageFormat::kBmp},
      {"/p.d/shot", kPngFilter, "/p.d/shot.png", ImageFormat::kPng},
      {"/p/.hidden", kBmpFilter, "/p/.hidden.bmp", ImageFormat::kBmp},
      {"C:\\p.d\\shot", kBmpFilter, "C:\\p.d\\shot.bmp", ImageFormat::kBmp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const SaveTarget target = ResolveSaveTarget(c.path, c.filter);
    EXPECT_EQ(target.path, c.resolved);
    EXPECT_EQ(target.format, c.format);
  }
}

}  // namespace
}  // namespace zorvik::app::testing
